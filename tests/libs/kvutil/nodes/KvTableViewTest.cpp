// The table view that forgives a shaky finger.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "engine/widgets/StageFixture.h"
#include "libs/kvutil/nodes/KvTableView.h"

namespace {

using skykick::test::StageFixture;

/// Five rows of 320 x 50 in a view of 320 x 150 at the origin, rows from the top down.
class KvTableViewTest : public StageFixture,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        table = KvTableView::create(this, engine::Size(320, 150));
        table->setDelegate(this);
        table->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
        table->reloadData();
        scene->addChild(table);
        frame();
    }
    engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(320, 50); }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* t, unsigned int) override {
        engine::TableViewCell* cell = t->dequeueCell();
        if (!cell) cell = engine::TableViewCell::create();
        cell->setContentSize(engine::Size(320, 50));
        return cell;
    }
    unsigned int numberOfCellsInTableView(engine::TableView*) override { return 5; }
    void tableCellTouched(engine::TableView*, engine::TableViewCell* cell) override {
        touched.push_back(static_cast<int>(cell->getIdx()));
    }

    /// A finger down at `p` that moves `dx` sideways in `steps` frames, then lifts.
    void press(const engine::Vec2& p, float dx, int steps = 4) {
        touches()->touchBegan(1, p);
        for (int i = 1; i <= steps; ++i) {
            touches()->touchMoved(1, p + engine::Vec2(dx * i / steps, 0));
            frame();
        }
        touches()->touchEnded(1, p + engine::Vec2(dx, 0));
    }

    KvTableView* table = nullptr;
    std::vector<int> touched;
};

TEST_F(KvTableViewTest, AStillOrShakyTapReportsTheRowUnderTheFinger) {
    // The top row shows at the top of the view.
    press(engine::Vec2(100, 125), 0);
    press(engine::Vec2(100, 75), 6);
    press(engine::Vec2(100, 25), 0);
    EXPECT_EQ(touched, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(table->getTravelled(), 0.f);
}

TEST_F(KvTableViewTest, AFingerThatTravelsTenPointsOrMoreOrScrollsIsNotATap) {
    press(engine::Vec2(100, 75), 12);
    // Dragging the rows: the last step moves the content.
    touches()->touchBegan(1, engine::Vec2(100, 75));
    touches()->touchMoved(1, engine::Vec2(100, 80));
    touches()->touchEnded(1, engine::Vec2(100, 80));
    EXPECT_TRUE(touched.empty());
}

TEST_F(KvTableViewTest, AHiddenViewReportsNothingButLetsTheTouchGo) {
    touches()->touchBegan(1, engine::Vec2(100, 75));
    table->setVisible(false);
    touches()->touchEnded(1, engine::Vec2(100, 75));
    EXPECT_TRUE(touched.empty());
    EXPECT_TRUE(table->getTouches().empty());
    table->setVisible(true);
    press(engine::Vec2(100, 75), 0);
    EXPECT_EQ(touched, (std::vector<int>{1}));
}

}  // namespace
