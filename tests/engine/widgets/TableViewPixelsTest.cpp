/*
 * Draws a scrolled table offscreen and reads pixels to see which rows appear and where the view
 * cuts them off. ColouredRows supplies six rows, each of its own colour, so a pixel's colour names
 * its row. The table asks it for cells, which it takes from the table's queue or creates.
 */
#include <gtest/gtest.h>

#include "OffscreenStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"

using namespace engine;
using skykick::test::colorNear;

namespace {

const Color3B kRowColours[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                               {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

/// Rows of 100 × 40 filled with a colour per row.
struct ColouredRows : TableViewDataSource {
    Texture2D* texture = nullptr;
    Size cellSizeForTable(TableView*) override { return Size(100, 40); }
    unsigned int numberOfCellsInTableView(TableView*) override { return 6; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned int index) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            Sprite* fill = Sprite::createWithTexture(texture);
            fill->setAnchorPoint(Vec2(0, 0));
            // Stretches the 8-pixel texture to the full 100 × 40 row.
            fill->setScale(100.f / 8, 40.f / 8);
            cell->addChild(fill, 0, 1);
        }
        // Set on every request, since a reused cell still has the colour of its former row.
        static_cast<Sprite*>(cell->getChildByTag(1))->setColor(kRowColours[index]);
        return cell;
    }
};

class TablePixels : public skykick::test::OffscreenStage {};

TEST_F(TablePixels, AScrolledTableShowsTheRightRowsClippedToItsView) {
    ColouredRows rows;
    rows.texture = whiteTexture();
    // The source keeps a bare pointer, so the test holds the texture until its drawing is done.
    rows.texture->retain();
    Node* root = Node::create();
    TableView* table = TableView::create(&rows, Size(100, 120));
    table->setVerticalFillOrder(TableView::FillOrder::TopDown);
    table->setPosition(Vec2(20, 100));  // the view spans y 100 to 220
    table->reloadData();
    root->addChild(table);

    // Row 0 covers y 180 to 220 and row 2 covers 100 to 140.
    drawFrame(root);
    EXPECT_TRUE(colorNear(colorAt(70, 210), kRowColours[0]));
    EXPECT_TRUE(colorNear(colorAt(70, 130), kRowColours[2]));
    EXPECT_TRUE(colorNear(colorAt(70, 90), Color3B(0, 0, 0)));

    // One and a half rows down the list.
    table->setContentOffset(table->getContentOffset() + Vec2(0, 60));
    drawFrame(root);
    EXPECT_TRUE(colorNear(colorAt(70, 210), kRowColours[1]));
    EXPECT_TRUE(colorNear(colorAt(70, 230), Color3B(0, 0, 0)));  // row 1's top half is cut off
    EXPECT_TRUE(colorNear(colorAt(70, 180), kRowColours[2]));
    EXPECT_TRUE(colorNear(colorAt(70, 140), kRowColours[3]));
    EXPECT_TRUE(colorNear(colorAt(70, 110), kRowColours[4]));
    EXPECT_TRUE(colorNear(colorAt(70, 95), Color3B(0, 0, 0)));  // row 4's lower half too

    table->setClippingToBounds(false);
    drawFrame(root);
    EXPECT_TRUE(colorNear(colorAt(70, 230), kRowColours[1]));
    rows.texture->release();
    AutoreleasePool::getInstance().drain();
}

}  // namespace
