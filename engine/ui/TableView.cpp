/*
 * Shows rows of equal height in a scroll view while holding cells only for the rows in sight.
 * reloadData asks the data source for the row count and cell size and caches them; each later
 * scroll arrives in onScrolled, which has layoutVisibleCells retire the cells that left and
 * request those that came in. Retired cells wait in cellsFreed_ until the source takes them back
 * through dequeueCell. A cell is in at most one of the two lists, and that list owns one reference
 * to it. The touch handlers add row highlighting and taps on top of the inherited dragging.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize, Node* container) {
    TableView* table = new (std::nothrow) TableView();
    if (table && table->initWithViewSize(viewSize, container)) {
        table->setDataSource(source);
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

TableView::~TableView() {
    for (TableViewCell* c : cellsUsed_) c->release();
    for (TableViewCell* c : cellsFreed_) c->release();
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    // Set after the base call, which resets the direction to Both.
    setDirection(Direction::Vertical);
    fillOrder_ = FillOrder::BottomUp;
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    // Two pointers to the same object: this one gets the cell events, the base class's one the
    // scroll and zoom events.
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(FillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // Cell positions depend on the fill order, so cells already shown have to be laid out afresh.
    if (!cellsUsed_.empty()) reloadData();
}

unsigned int TableView::rowCount() {
    return dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
}

Size TableView::cellSize() {
    return dataSource_ ? dataSource_->cellSizeForTable(this) : Size();
}

// The layout works from these cached values, so a changed row count has no effect until they are
// fetched again. Ten rows of 40 points make a container 400 points high. A cell height of zero or
// less is treated as no rows, which keeps the divisions by the height valid.
void TableView::updateContentSize() {
    cachedCount_ = rowCount();
    cachedCellSize_ = cellSize();
    if (cachedCellSize_.height <= 0.f && cachedCount_ > 0) {
        log("TableView: cell height %f shows no rows", cachedCellSize_.height);
        cachedCount_ = 0;
    }
    setContainerSize(Size(std::max(cachedCellSize_.width, viewSize_.width),
                          cachedCellSize_.height * static_cast<float>(cachedCount_)));
}

void TableView::reloadData() {
    // Done first, while the highlighted cell is still in use and the delegate can restore its
    // look.
    unhighlightTouchedCell();
    for (TableViewCell* cell : cellsUsed_) {
        cell->reset();
        cellsFreed_.push_back(cell);  // the reference moves to the queue
        if (cell->getParent() == container_) container_->removeChild(cell, true);
    }
    cellsUsed_.clear();
    updateContentSize();
    // Holds off onScrolled until the container has its final position.
    laying_ = true;
    if (!loadedOnce_) {
        loadedOnce_ = true;
        // Show the first row: at the top for top-down tables.
        Vec2 offset(0, fillOrder_ == FillOrder::TopDown ? minContainerOffset().y : 0.f);
        // With 400 points of rows in a 200 point view, a top-down table starts at y = -200, where
        // the container's top edge meets the view's.
        container_->setPosition(offset);
    } else {
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        Vec2 p = container_->getPosition();
        // Later loads keep the scroll position and only pull it inside the new bounds. If the rows
        // no longer fill the view, the lower bound wins and they line up with its top.
        container_->setPosition(Vec2(p.x, std::max(std::min(p.y, hi.y), lo.y)));
    }
    laying_ = false;
    onScrolled();
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_.empty()) return nullptr;
    // The cell that has waited longest goes first. The source must pass it to the table or retain
    // it before the autorelease pool drains.
    TableViewCell* cell = cellsFreed_.front();
    cellsFreed_.erase(cellsFreed_.begin());
    // The queue's reference becomes the caller's autoreleased one.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned int index) const {
    for (TableViewCell* c : cellsUsed_)
        if (c->getIdx() == index) return c;
    return nullptr;
}

// With ten rows of 40 points, row 0 sits at y = 360 in a top-down table and at y = 0 in a
// bottom-up one.
Vec2 TableView::offsetFromIndex(unsigned int index) const {
    float h = cachedCellSize_.height;
    float y = h * static_cast<float>(index);
    if (fillOrder_ == FillOrder::TopDown)
        y = getContainerSize().height - h * static_cast<float>(index + 1);
    return Vec2(0, y);
}

// The inverse of offsetFromIndex: for top-down tables it expects the lower edge of a row, so 360
// in a 400 point container of 40 point rows gives row 0.
long TableView::indexFromOffset(const Vec2& offset) const {
    float h = cachedCellSize_.height;
    if (h <= 0.f || cachedCount_ == 0) return -1;
    float y = offset.y;
    if (fillOrder_ == FillOrder::TopDown) y = getContainerSize().height - offset.y - h;
    float row = std::floor(y / h);
    // Outside the rows is no row: a tap below a short list must not pick the
    // last one.
    if (!(row >= 0.f) || row >= static_cast<float>(cachedCount_)) return -1;
    return static_cast<long>(row);
}

TableViewCell* TableView::cellAtOffset(const Vec2& offset) const {
    long index = indexFromOffset(offset);
    return index < 0 ? nullptr : cellAtIndex(static_cast<unsigned int>(index));
}

TableViewCell* TableView::cellForTouch(const Touch* touch) const {
    if (!touch || !container_) return nullptr;
    Vec2 point = container_->convertTouchToNodeSpace(touch);
    // indexFromOffset takes off one row height for a row's lower edge, but a finger can be
    // anywhere in the row. Lowering the point by that height cancels it out: a touch at 390 of 400
    // is 10 points from the top, so row 0.
    if (fillOrder_ == FillOrder::TopDown) point.y -= cachedCellSize_.height;
    return cellAtOffset(point);
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    auto it = std::find(cellsUsed_.begin(), cellsUsed_.end(), cell);
    if (it == cellsUsed_.end()) return;
    cellsUsed_.erase(it);
    cell->reset();
    // The list's reference moves to the queue, which keeps the cell alive when the container lets
    // go of it.
    cellsFreed_.push_back(cell);
    if (cell->getParent() == container_) container_->removeChild(cell, true);
}

void TableView::showCellAtIndex(unsigned int index) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, index);
    if (!cell) {
        log("TableView: no cell for row %u", index);
        return;
    }
    // One cell cannot stand for two rows; a second entry would break the rule of one reference per
    // listed cell.
    if (std::find(cellsUsed_.begin(), cellsUsed_.end(), cell) != cellsUsed_.end()) {
        log("TableView: the cell for row %u already shows another row", index);
        return;
    }
    // A cell the source kept from the queue without dequeuing leaves it now.
    auto queued = std::find(cellsFreed_.begin(), cellsFreed_.end(), cell);
    if (queued != cellsFreed_.end()) {
        // The queue's reference is taken over here, whereas a cell from elsewhere needs a new one.
        // Either way the used list ends up with exactly one.
        cellsFreed_.erase(queued);
    } else {
        cell->retain();
    }
    cell->setIdx(index);
    cell->ignoreAnchorPointForPosition(false);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(index));
    if (cell->getParent() != container_) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container_->addChild(cell);
    }
    // Keeps cellsUsed_ sorted by row, which the binary search itself depends on. The index must
    // therefore be set before the cell goes in.
    auto at =
        std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), index,
                         [](const TableViewCell* c, unsigned int i) { return c->getIdx() < i; });
    cellsUsed_.insert(at, cell);
}

void TableView::layoutVisibleCells() {
    if (!dataSource_ || !container_) return;
    if (cachedCount_ == 0) {
        while (!cellsUsed_.empty()) moveCellOutOfSight(cellsUsed_.back());
        return;
    }
    float h = cachedCellSize_.height;
    float zoom = getZoomScale();
    if (zoom <= 0.f) return;
    // The part of the container the view shows, in container space.
    float low = -container_->getPositionY() / zoom;
    float high = low + viewSize_.height / zoom;
    float total = getContainerSize().height;
    if (fillOrder_ == FillOrder::TopDown) {
        // Measures from the top instead, so that row 0 starts at 0. A 400 point container at y =
        // -200 in a 200 point view shows 200 to 400 from below, which becomes 0 to 200 from the
        // top.
        float l = total - high, hgh = total - low;
        low = l;
        high = hgh;
    }
    long last = static_cast<long>(cachedCount_) - 1;
    long first = std::max(0L, static_cast<long>(std::floor(low / h)));
    // A row that merely touches the edge is left out: 0 to 200 with 40 point rows gives rows 0 to
    // 4, and 10 to 210 gives rows 0 to 5.
    long end = std::min(last, static_cast<long>(std::ceil(high / h)) - 1);

    // Collected first because moveCellOutOfSight erases from the list being walked.
    std::vector<TableViewCell*> gone;
    for (TableViewCell* c : cellsUsed_) {
        long i = static_cast<long>(c->getIdx());
        if (i < first || i > end) gone.push_back(c);
    }
    // Retiring comes before showing, so the source can reuse these cells for the rows that come
    // in.
    for (TableViewCell* c : gone) moveCellOutOfSight(c);
    for (long i = first; i <= end; ++i)
        if (!cellAtIndex(static_cast<unsigned int>(i)))
            showCellAtIndex(static_cast<unsigned int>(i));
}

// The data source runs during the layout and may scroll the table; the flag stops that from
// starting a second layout inside the first. It is cleared before the delegate hears of the
// scroll, so the delegate may scroll or reload.
void TableView::onScrolled() {
    if (laying_) return;
    laying_ = true;
    layoutVisibleCells();
    laying_ = false;
    ScrollView::onScrolled();
}

void TableView::unhighlightTouchedCell() {
    if (!touchedCell_) return;
    TableViewCell* cell = touchedCell_;
    // Cleared before the callback, so a reload from inside it does not unhighlight the cell again.
    touchedCell_ = nullptr;
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell);
}

bool TableView::touchBegan(Touch* touch) {
    if (!isVisibleOnStage()) return false;
    bool claimed = ScrollView::touchBegan(touch);
    if (claimed && touches_.size() == 1) {
        touchedCell_ = cellForTouch(touch);
        if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_);
    } else if (touchedCell_) {
        // A second finger, or one the view refuses, ends the pending tap.
        unhighlightTouchedCell();
    }
    return claimed;
}

void TableView::touchMoved(Touch* touch) {
    // The base class goes first because it sets the flag tested below.
    ScrollView::touchMoved(touch);
    // Any movement turns the tap into a scroll.
    if (touchedCell_ && isTouchMoved()) unhighlightTouchedCell();
}

void TableView::touchEnded(Touch* touch) {
    if (!touchedCell_ || !containsTouch(touch)) {
        ScrollView::touchEnded(touch);
        return;
    }
    TableViewCell* cell = touchedCell_;
    touchedCell_ = nullptr;
    // The delegate may reload or tear down the table.
    retain();
    // The cell needs its own reference, since a reload in the first callback can retire it before
    // it is compared and passed on.
    cell->retain();
    if (tableDelegate_) {
        tableDelegate_->tableCellUnhighlight(this, cell);
        if (isVisibleOnStage() && cellForTouch(touch) == cell)
            tableDelegate_->tableCellTouched(this, cell);
    }
    // Still called after a tap so the touch leaves the list. If the delegate took the table off
    // stage, onExit has already emptied the list and this does nothing.
    ScrollView::touchEnded(touch);
    cell->release();
    // Must stay last, as it may destroy the table.
    release();
}

void TableView::touchCancelled(Touch* touch) {
    ScrollView::touchCancelled(touch);
    // A cancelled touch takes the highlight back without reporting a tap.
    unhighlightTouchedCell();
}

}  // namespace engine
