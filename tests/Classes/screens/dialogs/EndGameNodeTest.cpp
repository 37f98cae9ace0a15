// The end-of-game panel: when its rows come and its animation ends, which
// buttons it brings in, and the feature bar with its unlocked dialog.
#include <algorithm>

#include "Classes/GameState.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/EndGameDelegate.h"
#include "Classes/screens/EndGameNode.h"
#include "Classes/screens/UnlockFeatureNode.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "Classes/screens/nodes/ShopBadge.h"
#include "ScreensFixture.h"
#include "engine/label/LabelBMFont.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"

namespace {

using skykick::test::ScreensFixture;

// Plays finished games on the end panel, frame by frame, and checks when and where its parts
// appear. stateFor turns a few facts into a GameState, makePanel puts a panel over an empty play
// field, and step moves the engine and the fixture's clock together. The panel reports the end of
// its animation back to the fixture, which stamps it with that clock. Code that measures time
// therefore has to go through step or runFor. The later tests compare boxes in world space, and
// the last ones take the feature bar and the shop badge alone.
constexpr float kScreenWidth = 320.f;

// The tests fill this by position, as in {false, true, false, 0} for a highscore, so the order of
// the fields must stay as it is. The defaults describe a plain game.
struct GameKind {
    bool playingForFeature = false;
    bool highscore = false;
    bool featureUnlocked = false;
    int coinsAtEnd = 0;
};

// The panel is given the address of the result, so tests keep the state in a local that lives as
// long as they run the panel.
GameState stateFor(const GameKind& kind) {
    GameState state;
    state.setGameStarted(true);
    state.setGameFinished(true);
    state.setTotalDistance(1234.f);
    state.setHighestKick(42);
    // The distance of 1234 lies between the two values: it beats an old best of 1000 and stays
    // under one of 5000.
    state.setBestScoreAtGameStart(kind.highscore ? 1000 : 5000);
    state.setCoinsAtStart(0);
    state.setCoinsAtEnd(kind.coinsAtEnd);
    state.setPlayingForFeatureUnlock(kind.playingForFeature);
    state.setFeatureUnlocked(kind.featureUnlocked);
    state.setFeatureUnlockPercentAtStart(0.5f);
    // The bar starts half full and ends at three quarters, or at full when this game unlocked the
    // feature.
    state.setFeatureUnlockPercentAtEnd(kind.featureUnlocked ? 1.f : 0.75f);
    return state;
}

/// Whether the node lies wholly left or right of the screen.
bool outsideScreen(const engine::Node* node) {
    engine::Rect box = node->getBoundingBox();
    // A box that just touches the edge counts as outside, such as one whose left side is exactly
    // at 320.
    return box.getMaxX() <= 0.f || box.getMinX() >= kScreenWidth;
}

// Not the opposite of outsideScreen: a box cut by the screen's edge is neither inside nor outside.
// Heights are not looked at.
bool insideScreen(const engine::Node* node) {
    engine::Rect box = node->getBoundingBox();
    return box.getMinX() >= 0.f && box.getMaxX() <= kScreenWidth;
}

// The fixture is itself the panel's delegate, so it hears the end of the animation without a
// separate recorder.
class EndGameTest : public ScreensFixture, public EndGameDelegate {
protected:
    // Called from within mainLoop, before step has moved the clock, so the stamp is the time at
    // which the frame began. With frames of 1/60 s it can lie one frame early, which the tests'
    // tolerance allows for.
    void onGameEnded() override { endedAt = now; }

    // The play field goes into the scene before the panel, which puts it behind. A second call
    // replaces the world pointer, so it refers to the newest play field.
    EndGameNode* makePanel() {
        EndGameNode* panel = EndGameNode::create();
        panel->setDelegate(this);
        world = engine::Node::create();
        scene->addChild(world);
        scene->addChild(panel);
        return panel;
    }
    // The clock moves after the frame has run, so a position read after step belongs to the new
    // value of now.
    void step() {
        engine::Director::getInstance()->mainLoop(kFrame);
        now += kFrame;
    }
    void runFor(float seconds) {
        // The half frame taken off below absorbs rounding in the summed clock, which could
        // otherwise add a frame: 2 s is 120 steps, since after 119 the clock is still a full frame
        // short.
        float until = now + seconds;
        while (now < until - kFrame / 2) step();
    }

    engine::Node* world = nullptr;
    float now = 0.f;
    // Negative means that the panel has not reported its end, which no expected time can match.
    float endedAt = -1.f;
};

// Expected times in seconds after the panel is shown. Playing for a feature moves both by 1 s,
// from 0.1 and 1.8 to 1.1 and 2.8. A highscore adds 2 s to the end alone, and with both the end is
// 1.8 + 1 + 2 = 4.8.
struct TimingCase {
    const char* name;
    GameKind kind;
    float firstRow;
    float end;
};

class EndGameTimingTest : public EndGameTest, public ::testing::WithParamInterface<TimingCase> {};

// Notes the first frame in which each caption and each value leaves its starting place, then
// compares these moments with the table.
TEST_P(EndGameTimingTest, RowsComeAndTheAnimationEndsOnTime) {
    const TimingCase& c = GetParam();
    EndGameNode* panel = makePanel();
    GameState state = stateFor(c.kind);
    panel->showWithGameState(&state, world);
    EXPECT_TRUE(panel->isVisible());

    // The two arrays run in step: index 0 is the score, 1 the best kick and 2 the coins.
    engine::Node* captions[] = {panel->getScoreCaption(), panel->getBestKickCaption(), panel->getCoinsCaption()};
    engine::Node* values[] = {panel->getScoreValue(), panel->getBestKickValue(), panel->getCoinCount()};
    // A time of -1 means "has not moved yet", so only the first movement is recorded. The starting
    // places are filled in below, before any frame runs.
    float startX[3], valueStartX[3], movedAt[3] = {-1, -1, -1}, valueMovedAt[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(outsideScreen(captions[i])) << i;
        EXPECT_TRUE(outsideScreen(values[i])) << i;
        startX[i] = captions[i]->getPositionX();
        valueStartX[i] = values[i]->getPositionX();
    }
    // Runs a little past the expected end, so that a slightly late one is recorded and reported
    // with its real time.
    while (now < c.end + 0.2f) {
        step();
        for (int i = 0; i < 3; ++i) {
            if (movedAt[i] < 0 && captions[i]->getPositionX() != startX[i]) movedAt[i] = now;
            if (valueMovedAt[i] < 0 && values[i]->getPositionX() != valueStartX[i]) valueMovedAt[i] = now;
        }
    }
    // Within the frame that holds the moment (frames of 1/60 s).
    constexpr float kWithinAFrame = kFrame * 1.01f;
    for (int i = 0; i < 3; ++i) {
        // The rows follow each other by 0.6 s: in a plain game they start at 0.1, 0.7 and 1.3 s.
        float rowStart = c.firstRow + 0.6f * static_cast<float>(i);
        EXPECT_NEAR(movedAt[i], rowStart, kWithinAFrame) << "row " << i;
        EXPECT_NEAR(valueMovedAt[i], rowStart, kWithinAFrame) << "row " << i;
        EXPECT_TRUE(insideScreen(captions[i])) << "row " << i;
    }
    EXPECT_NEAR(endedAt, c.end, kWithinAFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Games, EndGameTimingTest,
    ::testing::Values(TimingCase{"Plain", {false, false, false, 0}, 0.1f, 1.8f},
                      TimingCase{"ForFeature", {true, false, false, 0}, 1.1f, 2.8f},
                      TimingCase{"Highscore", {false, true, false, 0}, 0.1f, 3.8f},
                      TimingCase{"HighscoreForFeature", {true, true, true, 0}, 1.1f, 4.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// An ordinary result, looked at just after its end at 1.8 s, must leave out everything that
// belongs to a highscore or a feature.
TEST_F(EndGameTest, PlainGameShowsResultsWithoutShareOrFeatureBar) {
    EndGameNode* panel = makePanel();
    GameState state = stateFor({});
    panel->showWithGameState(&state, world);
    runFor(2.f);
    // The label groups the thousands with a space, while getScore below gives the bare number.
    EXPECT_EQ(panel->getScoreValue()->getString(), "1 234");
    EXPECT_EQ(panel->getBestKickValue()->getString(), "42 m");
    EXPECT_EQ(panel->getScore(), 1234);
    // The share button waits beyond the edge, so its position is checked; the feature bar and the
    // highscore parts are checked by their visible flag.
    EXPECT_TRUE(outsideScreen(panel->getShareItem()));
    EXPECT_FALSE(panel->getUnlockItem()->isVisible());
    EXPECT_FALSE(panel->getNewHighscoreLabel()->isVisible());
    EXPECT_FALSE(panel->getCup()->isVisible());
    EXPECT_FALSE(panel->getSunRays()->isVisible());
    EXPECT_EQ(world->getPositionY(), 0.f);
}

TEST_F(EndGameTest, HighscoreBringsShareCupRaysAndScrollsThePlayField) {
    EndGameNode* panel = makePanel();
    GameState state = stateFor({false, true, false, 0});
    panel->showWithGameState(&state, world);
    // A highscore's animation ends at 3.8 s, so after 4 s the parts are at rest.
    runFor(4.f);
    EXPECT_TRUE(insideScreen(panel->getShareItem()));
    EXPECT_TRUE(panel->getNewHighscoreLabel()->isVisible());
    EXPECT_EQ(panel->getNewHighscoreLabel()->getOpacity(), 255);
    // The score's caption has faded out fully while the New Highscore label stands at full
    // opacity.
    EXPECT_EQ(panel->getScoreCaption()->getOpacity(), 0);
    EXPECT_NEAR(panel->getScoreValue()->getScale(), 1.5f, 0.02f);
    EXPECT_TRUE(insideScreen(panel->getCup()));
    EXPECT_TRUE(panel->getSunRays()->isVisible());
    EXPECT_LT(world->getPositionY(), -480.f) << "the play field scrolls down behind the panel";
}

// The four rows cross highscore with affordable, because a highscore changes both the shop
// button's place and the time it needs.
struct ShopCase {
    const char* name;
    bool highscore;
    bool affordable;
};

class EndGameShopTest : public EndGameTest, public ::testing::WithParamInterface<ShopCase> {};

// Tries the coins on both sides of the cheapest upgrade: enough for it, and one coin too few.
TEST_P(EndGameShopTest, ShopItemAppearsOnlyWithAnAffordableUpgrade) {
    const ShopCase& c = GetParam();
    BallInventory* inventory = BallInventory::sharedInventory();
    // Any one type will do as a starting value; the loop then lowers it to the smallest price over
    // all types.
    int cheapest = inventory->getPurchasableElementForType(BallInventory::kKickStrength)->getPrice();
    for (int type : inventory->getItemTypeList())
        cheapest = std::min(cheapest, inventory->getPurchasableElementForType(type)->getPrice());
    int coins = c.affordable ? cheapest : cheapest - 1;
    int buyable = inventory->getNumberOfBuyableTypesWithCoins(coins);
    // Makes sure the inventory agrees with the price found above before the panel is judged by it.
    // One coin below the cheapest must leave nothing to buy.
    ASSERT_EQ(buyable > 0, c.affordable);

    EndGameNode* panel = makePanel();
    GameState state = stateFor({false, c.highscore, false, coins});
    panel->showWithGameState(&state, world);
    runFor(c.highscore ? 4.f : 2.f);

    ScaleImageMenuItem* shop = panel->getShopItem();
    if (c.affordable) {
        EXPECT_TRUE(insideScreen(shop));
        EXPECT_TRUE(panel->getShopBadge()->isVisible());
        // The badge shows how many types have an affordable upgrade, not how many coins there are.
        EXPECT_EQ(panel->getShopBadge()->getCountLabel()->getString(), std::to_string(buyable));
        // Below the coins; on a highscore at the left, beside the share button.
        EXPECT_LT(shop->getBoundingBox().getMaxY(), panel->getCoinCount()->getBoundingBox().getMinY());
        if (c.highscore) {
            // 160 is the middle of the screen, so the whole button must lie in the left half.
            EXPECT_LT(shop->getBoundingBox().getMaxX(), 160.f);
        }
    } else {
        EXPECT_TRUE(outsideScreen(shop));
    }
}

INSTANTIATE_TEST_SUITE_P(Coins, EndGameShopTest,
                         ::testing::Values(ShopCase{"NoUpgradeAffordable", false, false},
                                           ShopCase{"UpgradeAffordable", false, true},
                                           ShopCase{"HighscoreNoUpgradeAffordable", true, false},
                                           ShopCase{"HighscoreUpgradeAffordable", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Measures the moment the shop button first moves, once for a plain game and once for a highscore,
// with coins enough for an upgrade.
TEST_F(EndGameTest, ShopItemIsLateByHalfASecondOnAHighscore) {
    int coins = 1000000;
    for (bool highscore : {false, true}) {
        EndGameNode* panel = makePanel();
        GameState state = stateFor({false, highscore, false, coins});
        // The fixture's clock runs on through both rounds, so times are taken relative to the
        // start of each.
        float start = now;
        panel->showWithGameState(&state, world);
        float startX = panel->getShopItem()->getPositionX();
        float movedAt = -1;
        // The limit of 3 s ends the loop if the button never moves; movedAt then stays at -1 and
        // the check fails.
        while (movedAt < 0 && now < start + 3.f) {
            step();
            if (panel->getShopItem()->getPositionX() != startX) movedAt = now - start;
        }
        // In a plain game the button starts at 1.8 s, the same moment the animation ends.
        EXPECT_NEAR(movedAt, highscore ? 2.3f : 1.8f, kFrame * 1.01f) << highscore;
        panel->removeFromParent();
    }
}

// Here the game itself filled the bar, so the dialog opens without a tap, and afterwards the bar
// fades and has nothing left to sell.
TEST_F(EndGameTest, FeatureUnlockedByThisGameOpensTheUnlockedDialog) {
    EndGameNode* panel = makePanel();
    GameState state = stateFor({true, false, true, 0});
    panel->showWithGameState(&state, world);
    UnlockFeatureNode* bar = panel->getUnlockNode();
    YesNoDialog* dialog = panel->getDialogs()->getDialog();

    EXPECT_TRUE(panel->isUnlockedNow());
    EXPECT_TRUE(panel->getUnlockItem()->isVisible());
    EXPECT_TRUE(outsideScreen(panel->getUnlockItem()));
    // A feature that is already unlocked must not be offered for purchase, so the badge stays
    // away.
    EXPECT_FALSE(bar->getUnlockNowBadge()->isVisible());
    EXPECT_FLOAT_EQ(bar->getFill()->getTextureRect().size.width, bar->fillWidthFor(0.5f));

    // Slide in 0.5 s, fill 0.5 s, then the dialog.
    runFor(0.95f);
    // At 0.95 s the bar is still filling. The next 0.1 s carries the clock over the 1 s mark at
    // which the dialog opens.
    EXPECT_FALSE(dialog->isDialogShown());
    runFor(0.1f);
    EXPECT_NEAR(bar->getFill()->getTextureRect().size.width, bar->fillWidthFor(1.f), 1.f);
    EXPECT_TRUE(dialog->isDialogShown());
    EXPECT_EQ(dialog->getTag(), Dialogs::kFeatureUnlocked);
    EXPECT_EQ(dialog->getLabel(), "Rocket Kick Unlocked! First kick is now a Rocket Kick!");
    runFor(0.6f);
    // 0.6 s after the dialog came the bar has faded to nothing while growing to double size.
    EXPECT_EQ(panel->getUnlockItem()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->getUnlockItem()->getScale(), 2.f);

    // Tapping the faded bar offers nothing more.
    dialog->setTag(-1);
    // Called directly and not by a tap, so the check does not depend on whether the faded bar can
    // be hit. A question opened by it would overwrite the tag of -1.
    panel->onFriendUnlock(nullptr);
    EXPECT_EQ(dialog->getTag(), -1);
}

// The game leaves the feature locked, but the player has just enough smileys, so the bar offers
// the purchase and buying leads to the unlocked dialog.
TEST_F(EndGameTest, FeatureBarOffersToBuyAndABuyShowsTheUnlockedDialog) {
    Player* player = Player::sharedPlayer();
    player->setSmileCount(player->numberOfSmileysForFeatureUnlock(Player::kRocketKick));
    EndGameNode* panel = makePanel();
    GameState state = stateFor({true, false, false, 0});
    panel->showWithGameState(&state, world);
    // Playing for a feature without a highscore ends at 2.8 s, so the bar has slid in and filled
    // by now.
    runFor(3.f);
    UnlockFeatureNode* bar = panel->getUnlockNode();
    EXPECT_TRUE(bar->getUnlockNowBadge()->isVisible());
    EXPECT_TRUE(insideScreen(panel->getUnlockItem()));
    EXPECT_NEAR(bar->getFill()->getTextureRect().size.width, bar->fillWidthFor(0.75f), 1.f);

    tapOn(panel->getUnlockItem());
    YesNoDialog* dialog = panel->getDialogs()->getDialog();
    EXPECT_EQ(dialog->getTag(), Dialogs::kBuyFeature);
    // The box must have popped in before its Yes button can be tapped.
    runFor(0.6f);
    tapOn(dialog->getYesItem());
    step();

    EXPECT_EQ(player->getFeatureUnlockIndex(), 1);
    // Both questions use the same box, so its tag changes from kBuyFeature to kFeatureUnlocked.
    EXPECT_EQ(dialog->getTag(), Dialogs::kFeatureUnlocked);
    EXPECT_TRUE(dialog->isDialogShown());
    runFor(0.6f);
    EXPECT_EQ(panel->getUnlockItem()->getOpacity(), 0);
    dialog->setTag(-1);
    panel->onFriendUnlock(nullptr);
    EXPECT_EQ(dialog->getTag(), -1) << "a bought feature is not offered again";
}

/// The inked part of a bitmap-font label in world space: its glyph boxes,
/// less the padding the game's fonts leave around every glyph.
engine::Rect inkedBox(const engine::LabelBMFont* label) {
    constexpr float kGlyphPadding = 3.f;
    // Starts inside out, so that the first glyph corner replaces all four limits. A label without
    // glyphs would keep this reversed box, which overlaps nothing.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (size_t i = 0; i < label->getGlyphCount(); ++i) {
        const engine::Quad& q = label->getGlyphQuad(i);
        // Two opposite corners are enough for a quad that is not rotated.
        for (const engine::Vertex* v : {&q.bl, &q.tr}) {
            // Converting to world space takes in the scale and place of the label and its parents,
            // which lets boxes from different branches of the tree be compared.
            engine::Vec2 p = label->convertToWorldSpace(v->position);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // The padding comes off both sides: corners from 10 to 110 give a box that starts at 13 and is
    // 94 wide.
    return engine::Rect(minX + kGlyphPadding, minY + kGlyphPadding, maxX - minX - 2 * kGlyphPadding,
                        maxY - minY - 2 * kGlyphPadding);
}

// Built from the converted corners of the node's content, so scaling counts. It assumes a node
// that is not rotated.
engine::Rect worldBox(const engine::Node* node) {
    engine::Vec2 bl = node->convertToWorldSpace(engine::Vec2(0, 0));
    engine::Vec2 tr = node->convertToWorldSpace(engine::Vec2(node->getContentSize().width, node->getContentSize().height));
    return engine::Rect(bl.x, bl.y, tr.x - bl.x, tr.y - bl.y);
}

// Boxes that only share an edge do not overlap: with one from 0 to 10 and one from 10 to 20, the
// second starts at 10, which is not below 10.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Takes a game with both a highscore and a feature, the case in which the bar and the New
// Highscore text are on screen together.
TEST_F(EndGameTest, FeatureBarAndItsBadgeLeaveTheNewHighscoreTextClear) {
    EndGameNode* panel = makePanel();
    GameState state = stateFor({true, true, false, 0});
    panel->showWithGameState(&state, world);
    runFor(5.f);
    ASSERT_TRUE(panel->getNewHighscoreLabel()->isVisible());
    // Without glyphs the text's box would be inside out and the overlap checks below would pass
    // without testing anything.
    ASSERT_GT(panel->getNewHighscoreLabel()->getGlyphCount(), 0u);
    engine::Rect text = inkedBox(panel->getNewHighscoreLabel());
    UnlockFeatureNode* bar = panel->getUnlockNode();
    // The badge squashes and stretches; its box at rest is what counts.
    engine::Sprite* badge = bar->getUnlockNowBadge();
    // The actions must stop before the scale is set, or the running squash could go on changing
    // it.
    badge->stopAllActions();
    badge->setScale(1.f);
    EXPECT_FALSE(overlap(worldBox(bar), text)) << "the feature bar covers the New Highscore text";
    EXPECT_FALSE(overlap(worldBox(badge), text)) << "the Unlock Now! badge covers the New Highscore text";
}

// Checks both results, because a highscore enlarges the score and so leaves less room for the
// prize.
TEST_F(EndGameTest, APrizePaidOverThePanelLeavesTheScoreClear) {
    for (bool highscore : {true, false}) {
        EndGameNode* panel = makePanel();
        GameState state = stateFor({false, highscore, false, 0});
        panel->showWithGameState(&state, world);
        runFor(5.f);
        KvNotificationCenter::sharedCenter()->addNotification(KvNotificationEvent(78, 2000));
        CoinCount* prize = panel->getDialogs()->getPrizePopup();
        ASSERT_TRUE(prize->isVisible());
        // By now the pop-up stands at its full scale of about 1.5, where it takes the most room.
        runFor(1.1f);
        ASSERT_NEAR(prize->getScale(), 1.5f, 0.05f);
        engine::Rect box = worldBox(prize);
        EXPECT_FALSE(overlap(box, inkedBox(panel->getScoreValue()))) << "the prize covers the score";
        EXPECT_GE(box.getMinX(), 0.f);
        EXPECT_LE(box.getMaxX(), kScreenWidth);
        EXPECT_GE(box.getMinY(), 0.f);
        runFor(2.f);
        // The panel has to go before the next round, or its dialogs would still be listening and
        // show the second prize as well.
        scene->removeChild(panel, true);
    }
}

// --- the feature bar and the shop badge

using UnlockFeatureNodeTest = ScreensFixture;

TEST_F(UnlockFeatureNodeTest, TitleAndFill) {
    struct Case {
        int index;
        const char* title;
    };
    // An index beyond the known features, here 5, falls back to the Rocket Kick title.
    for (Case c : {Case{0, "Rocket Kick Unlock!"}, Case{1, "Bullet Time Unlock!"}, Case{5, "Rocket Kick Unlock!"}}) {
        UnlockFeatureNode* bar = UnlockFeatureNode::create(c.index);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getTitle()->getString(), c.title);
        bar->setFill(0.f);
        EXPECT_FLOAT_EQ(bar->getFill()->getTextureRect().size.width, 0.f);
        bar->setFill(1.f);
        // A full bar is 2 narrower than its background.
        EXPECT_FLOAT_EQ(bar->getFill()->getTextureRect().size.width,
                        bar->getFillBackground()->getContentSize().width - 2);
    }
}

TEST_F(UnlockFeatureNodeTest, OpacityReachesEveryPart) {
    UnlockFeatureNode* bar = UnlockFeatureNode::create(0);
    bar->setOpacity(100);
    // The parts have different types, so they are cast to the common base to share one list. The
    // bar itself is included, as it must also report the new value.
    for (engine::Node* part : {static_cast<engine::Node*>(bar), static_cast<engine::Node*>(bar->getIcon()),
                               static_cast<engine::Node*>(bar->getTitle()),
                               static_cast<engine::Node*>(bar->getFillBackground()),
                               static_cast<engine::Node*>(bar->getFill()),
                               static_cast<engine::Node*>(bar->getUnlockNowBadge())})
        EXPECT_EQ(part->getOpacity(), 100);
}

using ShopBadgeTest = ScreensFixture;

// The badge counts what the player's coins can buy when it is created, and updateWithCount then
// sets the number by hand.
TEST_F(ShopBadgeTest, CountsAffordableUpgradesOnTheButtonsCorner) {
    engine::Sprite* button = engine::Sprite::create("shop-button.png");
    ASSERT_NE(button, nullptr);
    Player::sharedPlayer()->setCoins(0);
    ShopBadge* badge = ShopBadge::createWithShopButton(button);
    // Creating the badge also attaches it to the button, so the test does not add it.
    EXPECT_EQ(badge->getParent(), button);
    EXPECT_FALSE(badge->isVisible());

    badge->updateWithCount(3);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->getCountLabel()->getString(), "3");
    engine::Rect box = badge->getBoundingBox();
    const engine::Size& size = button->getContentSize();
    // The badge's box is in the button's own coordinates, so these four checks say that the
    // button's top right corner lies strictly within the badge.
    EXPECT_LT(box.getMinX(), size.width);
    EXPECT_GT(box.getMaxX(), size.width);
    EXPECT_LT(box.getMinY(), size.height);
    EXPECT_GT(box.getMaxY(), size.height);

    badge->updateWithCount(0);
    EXPECT_FALSE(badge->isVisible());

    // Coins enough for an upgrade of every type, so the new badge must show the number of types.
    Player::sharedPlayer()->setCoins(100000000);
    ShopBadge* rich = ShopBadge::createWithShopButton(button);
    EXPECT_TRUE(rich->isVisible());
    EXPECT_EQ(rich->getCountLabel()->getString(), std::to_string(BallInventory::kNumberOfTypes));
}

}  // namespace
