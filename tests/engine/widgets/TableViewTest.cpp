#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "StageFixture.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

using namespace engine;

namespace {

constexpr float kCellHeight = 40.f;
constexpr float kViewWidth = 100.f;
constexpr float kViewHeight = 120.f;  // three rows show

/// Rows of 100 × 40 that reuse queued cells, as the shop does.
struct Rows : TableViewDataSource, TableViewDelegate {
    unsigned int count = 20;
    std::set<TableViewCell*> made;
    std::vector<long> touched;
    int scrolled = 0;

    Size cellSizeForTable(TableView*) override { return Size(kViewWidth, kCellHeight); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned int index) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            made.insert(cell);
        }
        cell->setTag(static_cast<int>(index));
        return cell;
    }
    unsigned int numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(static_cast<long>(cell->getIdx()));
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
};

std::vector<int> shownTags(const TableView* table) {
    std::vector<int> tags;
    for (TableViewCell* c : table->getCellsUsed()) tags.push_back(c->getTag());
    return tags;
}

class Table : public skykick::test::StageFixture {
protected:
    void build(TableView::FillOrder order = TableView::FillOrder::TopDown) {
        table = TableView::create(&rows, Size(kViewWidth, kViewHeight));
        table->setDelegate(&rows);
        table->setVerticalFillOrder(order);
        table->setPosition(Vec2(20, 100));  // the view spans y 100 to 220 on screen
        table->reloadData();
        scene->addChild(table);
    }
    /// The screen point of the middle of row `index` when the table shows it.
    Vec2 rowCentre(unsigned int index) {
        TableViewCell* cell = table->cellAtIndex(index);
        return cell->convertToWorldSpace(Vec2(kViewWidth / 2, kCellHeight / 2));
    }
    Rows rows;
    TableView* table = nullptr;
};

TEST_F(Table, FillsFromTheTopAndShowsOnlyTheRowsInView) {
    build();
    EXPECT_EQ(shownTags(table), (std::vector<int>{0, 1, 2}));
    // Row 0 sits at the top of the view.
    EXPECT_NEAR(rowCentre(0).y, 200.f, 1e-3f);
    EXPECT_NEAR(rowCentre(2).y, 120.f, 1e-3f);
}

TEST_F(Table, ShowsTheRightRowsAfterAScrollAndReusesCells) {
    build();
    // Scrolling down the list moves the container up by five rows.
    table->setContentOffset(table->getContentOffset() + Vec2(0, 5 * kCellHeight));
    EXPECT_EQ(shownTags(table), (std::vector<int>{5, 6, 7}));
    EXPECT_NEAR(rowCentre(5).y, 200.f, 1e-3f);
    // All the way through the list and back: a handful of cells serve it all.
    for (int step = 0; step < 40; ++step)
        table->setContentOffset(table->getContentOffset() + Vec2(0, 13.f));
    for (int step = 0; step < 60; ++step)
        table->setContentOffset(table->getContentOffset() - Vec2(0, 11.f));
    EXPECT_LE(rows.made.size(), 5u);
    EXPECT_GT(rows.scrolled, 100);
}

TEST_F(Table, ADragScrollsVerticallyOnlyAndBouncesBackInsideItsBounds) {
    build();
    Vec2 start = table->getContentOffset();
    touches()->touchBegan(1, Vec2(70, 150));
    touches()->touchMoved(1, Vec2(90, 180));  // sideways motion is ignored
    EXPECT_EQ(table->getContentOffset(), start + Vec2(0, 30));
    EXPECT_EQ(table->getScrollDistance(), Vec2(0, 30));
    EXPECT_EQ(table->getTouches().size(), 1u);
    touches()->touchEnded(1, Vec2(90, 180));
    EXPECT_TRUE(table->getTouches().empty());
    for (int i = 0; i < 120; ++i) frame();  // coasting settles
    Vec2 settled = table->getContentOffset();
    EXPECT_GE(settled.y, table->minContainerOffset().y - 1e-3f);
    EXPECT_LE(settled.y, table->maxContainerOffset().y + 1e-3f);

    // Pulled past the top, it springs back.
    table->setContentOffset(table->minContainerOffset());
    touches()->touchBegan(2, Vec2(70, 150));
    touches()->touchMoved(2, Vec2(70, 110));
    touches()->touchEnded(2, Vec2(70, 110));
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_NEAR(table->getContentOffset().y, table->minContainerOffset().y, 1e-3f);
}

TEST_F(Table, AStillTapReportsTheCellAndAMovedOneDoesNot) {
    build();
    tap(rowCentre(1));
    EXPECT_EQ(rows.touched, (std::vector<long>{1}));
    touches()->touchBegan(2, rowCentre(2));
    touches()->touchMoved(2, rowCentre(2) + Vec2(0, 2));
    touches()->touchEnded(2, rowCentre(2) + Vec2(0, 2));
    EXPECT_EQ(rows.touched, (std::vector<long>{1}));
    tap(Vec2(10, 150));  // outside the view: not the table's
    EXPECT_EQ(rows.touched, (std::vector<long>{1}));
}

TEST_F(Table, ATapBelowAShortListTouchesNoRow) {
    rows.count = 2;  // 80 points of rows at the top of a 120-point view
    build();
    EXPECT_EQ(shownTags(table), (std::vector<int>{0, 1}));
    EXPECT_NEAR(rowCentre(0).y, 200.f, 1e-3f);
    tap(Vec2(70, 110));  // the empty space under the last row
    EXPECT_TRUE(rows.touched.empty());
    tap(rowCentre(1));
    EXPECT_EQ(rows.touched, (std::vector<long>{1}));
}

// The lookup a table subclass uses for its own tap rule: the touch point in
// the container's space, lowered by one row for top-down tables, names the
// row under the finger in either fill order.
class TableLookup : public Table, public ::testing::WithParamInterface<TableView::FillOrder> {};

TEST_P(TableLookup, TheContainerPointFindsTheTouchedRow) {
    build(GetParam());
    table->setContentOffset(table->getContentOffset() + Vec2(0, 3 * kCellHeight + 7));
    for (TableViewCell* cell : table->getCellsUsed()) {
        for (float dy : {1.f, kCellHeight / 2, kCellHeight - 1}) {
            Vec2 world = cell->convertToWorldSpace(Vec2(kViewWidth / 2, dy));
            Vec2 point = table->getContainer()->convertToNodeSpace(world);
            if (table->getVerticalFillOrder() == TableView::FillOrder::TopDown)
                point.y -= kCellHeight;
            EXPECT_EQ(table->cellAtOffset(point), cell) << "row " << cell->getIdx() << " dy " << dy;
        }
    }
    EXPECT_EQ(table->indexFromOffset(Vec2(0, -1000)), -1);
    EXPECT_EQ(table->indexFromOffset(Vec2(0, 1000000)), -1);
}

INSTANTIATE_TEST_SUITE_P(Orders, TableLookup,
                         ::testing::Values(TableView::FillOrder::TopDown,
                                           TableView::FillOrder::BottomUp));

TEST_F(Table, ReloadKeepsTheScrollPositionAndAsksForTheRowsAgain) {
    build();
    table->setContentOffset(table->getContentOffset() + Vec2(0, 4 * kCellHeight));
    Vec2 offset = table->getContentOffset();
    std::vector<TableViewCell*> before = table->getCellsUsed();
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), offset);
    EXPECT_EQ(shownTags(table), (std::vector<int>{4, 5, 6}));
    // The same cells came back through the queue.
    for (TableViewCell* c : table->getCellsUsed())
        EXPECT_NE(std::find(before.begin(), before.end(), c), before.end());
    rows.count = 3;  // fewer rows: the position comes back inside the bounds
    table->reloadData();
    EXPECT_EQ(shownTags(table), (std::vector<int>{0, 1, 2}));
}

TEST_F(Table, AHiddenTableTakesNoTouchAndForgetsAnEndedOne) {
    build();
    touches()->touchBegan(1, rowCentre(0));
    table->setVisible(false);
    touches()->touchEnded(1, rowCentre(0));
    EXPECT_TRUE(table->getTouches().empty());
    EXPECT_TRUE(rows.touched.empty());
    tap(Vec2(70, 150));
    EXPECT_TRUE(rows.touched.empty());
    table->setVisible(true);
    tap(rowCentre(0));
    EXPECT_EQ(rows.touched, (std::vector<long>{0}));
}

}  // namespace

namespace {

struct ZoomWatcher : ScrollViewDelegate {
    int zoomed = 0;
    void scrollViewDidZoom(ScrollView*) override { ++zoomed; }
};

TEST_F(Table, TwoFingersZoomWithinTheScaleLimitsAndOneFingerNeverDoes) {
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->getContainer()->setContentSize(Size(400, 400));
    view->setPosition(Vec2(50, 50));
    ZoomWatcher watcher;
    view->setDelegate(&watcher);
    scene->addChild(view);
    touches()->touchBegan(1, Vec2(100, 150));
    touches()->touchBegan(2, Vec2(200, 150));
    EXPECT_EQ(view->getTouches().size(), 2u);
    touches()->touchMoved(2, Vec2(300, 150));  // twice as far apart: but no zoom allowed
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.f);
    EXPECT_EQ(watcher.zoomed, 0);
    touches()->touchEnded(2, Vec2(300, 150));
    touches()->touchEnded(1, Vec2(100, 150));

    view->setMaxScale(1.5f);
    touches()->touchBegan(3, Vec2(100, 150));
    touches()->touchBegan(4, Vec2(200, 150));
    touches()->touchMoved(4, Vec2(300, 150));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);  // held at the maximum
    EXPECT_EQ(watcher.zoomed, 1);
    touches()->touchBegan(5, Vec2(150, 160));  // a third finger is not the view's
    EXPECT_EQ(view->getTouches().size(), 2u);
    touches()->touchCancelled(4, Vec2(300, 150));
    touches()->touchCancelled(3, Vec2(100, 150));
    EXPECT_TRUE(view->getTouches().empty());
    EXPECT_FALSE(view->isDragging());
}

}  // namespace

namespace {

TEST_F(Table, AButtonOverTheTableTakesItsTapBeforeTheRows) {
    build();
    int presses = 0;
    MenuItem* yes = MenuItem::create([&](Ref*) { ++presses; });
    yes->setContentSize(Size(40, 30));
    yes->setPosition(rowCentre(1));  // an open dialog's button over row 1
    scene->addChild(Menu::createWithItem(yes), 1000);
    tap(rowCentre(1));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(rows.touched.empty());
    tap(rowCentre(2));  // beside the dialog the rows still answer
    EXPECT_EQ(rows.touched, (std::vector<long>{2}));
}

}  // namespace
