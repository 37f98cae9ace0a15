// The shop: rows, the tap rule of its table, purchases and their effect on
// the playground, and the shop's part of the first-start tutorial.
#include <gtest/gtest.h>

#include <string>

#include "Classes/GameState.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/play/Ball.h"
#include "Classes/play/Box2dAdapter.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/ShopScreen.h"
#include "Classes/screens/ShopTableCell.h"
#include "Classes/screens/SpriteFilenameForItem.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "MenuFixture.h"
#include "engine/label/LabelBMFont.h"
#include "engine/label/LabelTTF.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"
#include "libs/kvutil/nodes/KvTableView.h"

namespace {

using skykick::test::MenuFixture;

// Opens the shop on the fixture's scene and drives it with touches, the back key or direct calls
// to onYes, letting animations and physics run through advance(). Coins and owned levels are set
// before the shop is opened, so the rows are built from them. A tap on a row leads to one shared
// dialog, whose tag says what an answer means: an item type to buy, or one of the shop's own tags
// for a message. Results are read from the rows, the saved records, and the ball and red line of
// the playground.
class ShopScreenTest : public MenuFixture {
protected:
    void setCoins(int coins) {
        Player::sharedPlayer()->setCoins(coins);
        Player::sharedPlayer()->save();
    }
    /// Buys levels 0 .. levels - 1 of `type` straight in the inventory.
    void own(int type, int levels) {
        // Levels count from 0: own(type, 2) adds levels 0 and 1, so level 2 is the next one for
        // sale.
        for (int level = 0; level < levels; ++level)
            BallInventory::sharedInventory()->getOwnedItems()->addItem(type, level);
    }
    ShopScreen* openShop(bool fromTutorial = false) {
        ShopScreen* shop = show(ShopScreen::create(fromTutorial));
        advance(0.1f);
        return shop;
    }
    ShopTableCell* row(ShopScreen* shop, int type) {
        // The row index is the item type itself. The cast gives null for an absent cell or one of
        // another class, which callers check before use.
        return dynamic_cast<ShopTableCell*>(
            shop->getTable()->cellAtIndex(static_cast<unsigned>(type)));
    }
    /// The middle of a row on the screen (the left part, clear of the price tag).
    engine::Vec2 onRow(ShopScreen* shop, int type) {
        ShopTableCell* cell = row(shop, type);
        EXPECT_NE(cell, nullptr);
        // The point is given in the cell's own coordinates and converted, because touches are sent
        // in world coordinates.
        return cell->convertToWorldSpace(engine::Vec2(100, cell->getContentSize().height / 2));
    }
    /// A touch on a row that drifts `drift` points sideways before lifting.
    void touchRow(ShopScreen* shop, int type, float drift) {
        // The start point is taken once, so a row that moves under the finger does not change the
        // finger's path.
        engine::Vec2 p = onRow(shop, type);
        touches()->touchBegan(1, p);
        const int steps = 4;
        // A drift of 12 is sent as moves to 3, 6, 9 and 12 points, with a frame after each. A
        // drift of 0 still sends four moves, all to the starting point.
        for (int i = 1; i <= steps; ++i) {
            touches()->touchMoved(1, p + engine::Vec2(drift * i / steps, 0));
            advance(1.f / 60);
        }
        // The finger lifts where the last move left it, so lifting adds no drift of its own.
        touches()->touchEnded(1, p + engine::Vec2(drift, 0));
    }
    // Counts what is visible rather than the length of the list, as a row may hold sprites that it
    // hides.
    int visibleCount(const std::vector<engine::Sprite*>& sprites) {
        int n = 0;
        for (engine::Sprite* s : sprites) n += s->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(ShopScreenTest, RowsShowTheNextLevelWithItsPriceAndHoles) {
    own(BallInventory::kBallSize, 2);
    ShopScreen* shop = openShop();
    ASSERT_EQ(shop->getTable()->getCellsUsed().size(), 4u);
    ShopTableCell* size = row(shop, BallInventory::kBallSize);
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->getPriceTag()->isVisible());
    EXPECT_EQ(size->getPriceLabel()->getString(), "1 600");
    EXPECT_EQ(size->getDescriptionLabel()->getString(), "Ball Size");
    EXPECT_EQ(visibleCount(size->getLevelFills()), 2);
    // Holes stand for all levels of the type, not just those still to buy: 2 filled plus 5 open
    // make 7.
    EXPECT_EQ(visibleCount(size->getLevelHoles()), 7);
    // Slower Red Line Descent has five levels: five holes.
    ShopTableCell* redLine = row(shop, BallInventory::kSlowerRedLineDescent);
    EXPECT_EQ(visibleCount(redLine->getLevelHoles()), 5);
    EXPECT_EQ(visibleCount(redLine->getLevelFills()), 0);
    EXPECT_EQ(redLine->getPriceLabel()->getString(), "2 000");
    // Rows run from the top down in type order.
    EXPECT_GT(row(shop, 0)->getPositionY(), row(shop, 1)->getPositionY());
}

// With 100000 coins the refusal cannot come from a lack of money, only from having every level.
TEST_F(ShopScreenTest, EveryLevelBoughtShowsNoPriceAllHolesAndTheMaxUpgradeMessage) {
    own(BallInventory::kSlowerRedLineDescent, 5);
    own(BallInventory::kKickStrength, 7);
    setCoins(100000);
    ShopScreen* shop = openShop();
    for (int type : {BallInventory::kSlowerRedLineDescent, BallInventory::kKickStrength}) {
        SCOPED_TRACE(type);
        ShopTableCell* cell = row(shop, type);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->getPriceTag()->isVisible());
        // The maximum is a count, not the highest index: the red line's levels 0 to 4 give 5, the
        // same as its fills and holes.
        int levels = BallInventory::sharedInventory()->getMaxLevelForItemType(type);
        EXPECT_EQ(visibleCount(cell->getLevelFills()), levels);
        EXPECT_EQ(visibleCount(cell->getLevelHoles()), levels);

        touchRow(shop, type, 0);
        YesNoDialog* dialog = shop->getDialog();
        EXPECT_TRUE(dialog->isDialogShown());
        EXPECT_EQ(dialog->getLabel(), "You already have the max upgrade!");
        EXPECT_EQ(dialog->getStyle(), YesNoDialog::kStyleOk);
        EXPECT_EQ(dialog->getTag(), ShopScreen::kTagInformation);
        // Closes the message and gives it time to go, so that the next type in the loop is tapped
        // with no dialog in the way.
        tapOn(dialog->getOkItem());
        advance(0.3f);
    }
    EXPECT_EQ(Player::sharedPlayer()->getCoins(), 100000);
}

// The balance equals the price, the lowest amount that must be accepted. The test with 199 coins
// covers the other side of the limit.
TEST_F(ShopScreenTest, ExactCoinsBuyTheLevelAndSaveBothRecords) {
    setCoins(200);
    ShopScreen* shop = openShop();
    touchRow(shop, BallInventory::kKickStrength, 0);
    YesNoDialog* dialog = shop->getDialog();
    ASSERT_TRUE(dialog->isDialogShown());
    // The two spaces are expected: a price below 1000 keeps a leading space where "1 600" has its
    // thousands digit.
    EXPECT_EQ(dialog->getLabel(), "Upgrade Kick Strength for  200 coins?");
    EXPECT_EQ(dialog->getStyle(), YesNoDialog::kStyleYesNo);
    advance(0.6f);
    // Read after the wait and just before the answer, since the ball keeps moving while the dialog
    // is open.
    float before = shop->getBall()->getBody()->GetLinearVelocity().y;
    tapOn(dialog->getYesItem());

    EXPECT_EQ(Player::sharedPlayer()->getCoins(), 0);
    EXPECT_EQ(shop->getCoinCount()->getLabel()->getString(), "0");
    // Parses the files instead of asking the shared objects, which would show the purchase even if
    // nothing had been saved.
    dao::PlayerDao player;
    ASSERT_TRUE(parseFromFile(Player::kFileName, player));
    EXPECT_EQ(player.coins(), 0);
    dao::OwnedItemsDao owned;
    ASSERT_TRUE(parseFromFile("ownedItems.proto", owned));
    ASSERT_EQ(owned.owneditems_size(), 1);
    EXPECT_EQ(owned.owneditems(0).type(), BallInventory::kKickStrength);
    EXPECT_EQ(owned.owneditems(0).level(), 0);
    // The row moved on to the next level, and the ball got a kick of 0.75 × 40 m/s.
    EXPECT_EQ(row(shop, BallInventory::kKickStrength)->getPriceLabel()->getString(), " 800");
    // The kick lifts the upward speed to 30 but does not slow a faster ball: -5 becomes 30, while
    // 35 stays 35.
    EXPECT_NEAR(shop->getBall()->getBody()->GetLinearVelocity().y, std::max(before, 30.f), 0.01f);
}

TEST_F(ShopScreenTest, TooFewCoinsSaysSoAndBuysNothing) {
    setCoins(199);
    ShopScreen* shop = openShop();
    touchRow(shop, BallInventory::kKickStrength, 0);
    EXPECT_EQ(shop->getDialog()->getLabel(), "You don't have enough coins!");
    // The information tag is not an item type, so OK just closes the message and the checks below
    // find coins and inventory unchanged.
    EXPECT_EQ(shop->getDialog()->getTag(), ShopScreen::kTagInformation);
    tapOn(shop->getDialog()->getOkItem());
    EXPECT_EQ(Player::sharedPlayer()->getCoins(), 199);
    EXPECT_EQ(BallInventory::sharedInventory()->getOwnedItems()->getOwnedItemsCount(), 0);
}

// One finger movement: the suffix for the test's name, the sideways drift in points, and whether
// the shop should ask about a purchase.
struct DriftCase {
    const char* name;
    float drift;
    bool asks;
};

class ShopDriftTest : public ShopScreenTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(ShopDriftTest, OnlyAFingerThatStaysNearlyStillBuys) {
    // More than enough for the first level, so the drift alone decides whether the question
    // appears.
    setCoins(5000);
    ShopScreen* shop = openShop();
    touchRow(shop, BallInventory::kBallBounce, GetParam().drift);
    EXPECT_EQ(shop->getDialog()->isDialogShown(), GetParam().asks);
    if (GetParam().asks) {
        // A purchase question carries the item type as its tag, which is how onYes knows what to
        // buy.
        EXPECT_EQ(shop->getDialog()->getTag(), BallInventory::kBallBounce);
    }
}

// The cases put the limit somewhere between 6 and 12 points. The lambda turns each name into the
// test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Fingers, ShopDriftTest,
                         ::testing::Values(DriftCase{"Still", 0.f, true},
                                           DriftCase{"Shaky", 6.f, true},
                                           DriftCase{"Drifting", 12.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopScreenTest, BallSizeAndBounceRebuildTheBall) {
    setCoins(5000);
    ShopScreen* shop = openShop();
    advance(2.f);
    Ball* old = shop->getBall();
    // The shop drops this ball when it builds the new one. The extra reference keeps the object
    // alive for the parent check, until release() below.
    old->retain();
    engine::Vec2 at = old->getPosition();
    // Setting the tag and calling onYes directly stands in for the tap and the question, which
    // other tests cover.
    shop->getDialog()->setTag(BallInventory::kBallSize);
    shop->onYes(shop->getDialog());
    Ball* bigger = shop->getBall();
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_FLOAT_EQ(bigger->getScale(), 1.1f);
    // A size upgrade puts the new ball where the old one was, 5 points higher, instead of starting
    // it afresh.
    EXPECT_NEAR(bigger->getPositionY(), at.y + 5.f, 0.01f);
    // One ball body besides the walls.
    EXPECT_EQ(shop->getWorld()->GetBodyCount(), 2);
    old->release();

    shop->getDialog()->setTag(BallInventory::kBallBounce);
    shop->onYes(shop->getDialog());
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Unlike a size upgrade, a bounce upgrade starts the ball in the middle: at 160, 240 on a 320
    // x 480 screen.
    EXPECT_NEAR(shop->getBall()->getPositionX(), visible.width / 2, 0.01f);
    EXPECT_NEAR(shop->getBall()->getPositionY(), visible.height / 2, 0.01f);
    EXPECT_EQ(shop->getWorld()->GetBodyCount(), 2);
    advance(1.f);
}

TEST_F(ShopScreenTest, SlowerRedLinePansUpToTheLinesNewStart) {
    setCoins(5000);
    ShopScreen* shop = openShop();
    KvRepeatableSprite* line = shop->getRedLine();
    ASSERT_NE(line, nullptr);
    // Before the purchase the line lies below the bottom edge, out of the player's sight.
    EXPECT_LT(line->getPositionY(), 0.f);
    shop->getDialog()->setTag(BallInventory::kSlowerRedLineDescent);
    shop->onYes(shop->getDialog());
    advance(1.1f);
    float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // At a visible height of 480 the line goes to 490 × 1.3 = 637. The world node must then sit at
    // 480 - 60 - 637 = -217 to show it.
    EXPECT_NEAR(line->getPositionY(), (visibleHeight + 10.f) * 1.3f, 0.01f);
    // While panned, the line shows 60 points below the top of the screen.
    EXPECT_NEAR(shop->getWorldNode()->getPositionY() + line->getPositionY(), visibleHeight - 60.f,
                0.5f);
    advance(2.f);
    // The pan is temporary: the playground returns to its place by itself.
    EXPECT_NEAR(shop->getWorldNode()->getPositionY(), 0.f, 0.01f);
}

TEST_F(ShopScreenTest, TheTutorialPurchaseLeadsStraightIntoAGame) {
    // Uses what a new player really starts with, so the test also fails if that stops covering the
    // first kick level.
    setCoins(Player::sharedPlayer()->getStartCoins());
    ShopScreen* shop = openShop(true);
    touchRow(shop, BallInventory::kKickStrength, 0);
    advance(0.6f);
    tapOn(shop->getDialog()->getYesItem());
    EXPECT_TRUE(shop->isTutorialFinished());
    advance(0.6f);
    // The last word stays open after the answer that led to it.
    YesNoDialog* dialog = shop->getDialog();
    ASSERT_TRUE(dialog->isDialogShown());
    // The same dialog object asks the question and says the last word. Full scale shows that
    // closing the question did not shrink the new message.
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);
    EXPECT_EQ(dialog->getLabel(), "Great! Now you are ready to reach the stars!");
    EXPECT_EQ(dialog->getTag(), ShopScreen::kTagTutorialDone);

    // The rows no longer react.
    touchRow(shop, BallInventory::kBallBounce, 0);
    // Had the tap been accepted, the tag would now be the item type kBallBounce.
    EXPECT_EQ(dialog->getTag(), ShopScreen::kTagTutorialDone);

    tapOn(dialog->getOkItem());
    advance(1.f);
    EXPECT_NE(runningScreen<GameScreen>(), nullptr);
}

TEST_F(ShopScreenTest, BackGoesToTheMainMenuAlsoDuringTheTutorial) {
    ShopScreen* shop = openShop(true);
    touches()->backKey();
    advance(1.f);
    // runningScreen gives null when the running screen is of another type, so this shows that the
    // shop was left.
    EXPECT_EQ(runningScreen<ShopScreen>(), nullptr);
    (void)shop;
}

// Needs no fixture, as the function only maps a number to a name. Numbers outside 0 to 3 fall back
// to the icon of type 1.
TEST(SpriteFilenameForItemTest, EachTypeHasItsIcon) {
    EXPECT_EQ(spriteFilenameForItem(0), "ball-kick-icon.png");
    EXPECT_EQ(spriteFilenameForItem(1), "ball.png");
    EXPECT_EQ(spriteFilenameForItem(2), "ball-bounce-icon.png");
    EXPECT_EQ(spriteFilenameForItem(3), "red-line-icon.png");
    EXPECT_EQ(spriteFilenameForItem(-1), "ball.png");
    EXPECT_EQ(spriteFilenameForItem(4), "ball.png");
}

}  // namespace
