#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

/// A vertically scrolling list of equal-height rows.
///
/// The data source gives the row count, the cell size and the cell of a row;
/// the table asks only for the rows that show and keeps the cells that scroll
/// out of sight for reuse (`dequeueCell`). Rows run from the top down or
/// from the bottom up. A tap on a cell (a touch that begins and ends on it
/// without moving) is reported to the delegate. The data source and the
/// delegate are not owned. Main thread only.
class TableView : public ScrollView {
public:
    enum class FillOrder { TopDown, BottomUp };

    /// A table of `viewSize` points reading its rows from `source`, around
    /// `container` or, when nullptr, a container of its own. Call
    /// `reloadData()` to fill it.
    static TableView* create(TableViewDataSource* source, const Size& viewSize,
                             Node* container = nullptr);
    ~TableView() override;

    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    /// Also becomes the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }

    void setVerticalFillOrder(FillOrder order);
    FillOrder getVerticalFillOrder() const { return fillOrder_; }

    /// Drops every cell into the reuse queue and asks the data source again.
    /// The first load shows the first row; later loads keep the scroll
    /// position (inside the new bounds).
    virtual void reloadData();
    /// A reusable cell, taken out of the queue and autoreleased, or nullptr.
    TableViewCell* dequeueCell();
    /// The cell showing row `index`, or nullptr when that row is not shown.
    TableViewCell* cellAtIndex(unsigned int index) const;
    /// The row whose cell origin (see `offsetFromIndex`) matches `offset`, a
    /// point in the container's space, or -1 outside the rows. Bottom-up: the
    /// row that contains the point. Top-down: the row whose origin lies at the
    /// point or up to one row height above it, so a touch point lowered by one
    /// row height finds the row it touched.
    long indexFromOffset(const Vec2& offset) const;
    /// The lower left corner of row `index` in the container's space.
    Vec2 offsetFromIndex(unsigned int index) const;
    /// The shown cell for `offset` as `indexFromOffset` reads it, or nullptr.
    TableViewCell* cellAtOffset(const Vec2& offset) const;
    /// The shown cell under the touch, or nullptr.
    TableViewCell* cellForTouch(const Touch* touch) const;
    /// The cells shown, by row.
    const std::vector<TableViewCell*>& getCellsUsed() const { return cellsUsed_; }
    size_t getQueuedCellCount() const { return cellsFreed_.size(); }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    /// Lays out the rows that show, then tells the delegate.
    void onScrolled() override;
    void layoutVisibleCells();
    void updateContentSize();
    void moveCellOutOfSight(TableViewCell* cell);
    void showCellAtIndex(unsigned int index);
    unsigned int rowCount();
    Size cellSize();
    void unhighlightTouchedCell();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::BottomUp;
    std::vector<TableViewCell*> cellsUsed_;   // retained, sorted by row
    std::vector<TableViewCell*> cellsFreed_;  // retained, oldest first
    TableViewCell* touchedCell_ = nullptr;    // one of cellsUsed_ or cellsFreed_
    bool loadedOnce_ = false;
    bool laying_ = false;
    unsigned int cachedCount_ = 0;
    Size cachedCellSize_;
};

}  // namespace engine
