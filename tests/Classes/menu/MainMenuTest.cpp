// The main menu: its buttons, prize badges, Facebook panel, gifts and the
// first-start tutorial that leads to the shop.
#include <gtest/gtest.h>

#include <string>

#include "Classes/io/Player.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/ShopScreen.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/FacebookPanelNode.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "MenuFixture.h"
#include "engine/label/LabelBMFont.h"
#include "engine/label/LabelTTF.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/Layout.h"

namespace {

using skykick::test::kVariantWithoutTutorial;
using skykick::test::kVariantWithTutorial;
using skykick::test::MenuFixture;

class MainMenuTest : public MenuFixture {
protected:
    // Looks one level below the screen and stops at the first node with the tag. The result is
    // null when no menu has it, and also when the node found is of another type.
    ScaleImageMenuItem* button(MainMenu* menu, int tag) {
        // The buttons live in the menus, children of the screen.
        for (engine::Node* child : menu->getChildren())
            if (engine::Node* found = child->getChildByTag(tag))
                return dynamic_cast<ScaleImageMenuItem*>(found);
        return nullptr;
    }
};

// The parameter is the player's best score.
class MainMenuBestScoreTest : public MainMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(MainMenuBestScoreTest,
       LeaderboardButtonOnlyWithABestScoreAndThePanelSlidesInAfterTheLastButton) {
    {
        const int best = GetParam();
        // Marks the player as known, also with a best score of 0. This keeps the tutorial away,
        // which would leave out the Facebook panel needed below.
        returningPlayer(best);
        MainMenu* menu = show(MainMenu::create());
        EXPECT_EQ(menu->getLeaderboardItem() != nullptr, best > 0);
        EXPECT_EQ(button(menu, MainMenu::kLeaderboardTag) != nullptr, best > 0);
        FacebookPanelNode* panel = menu->getFacebookPanel();
        ASSERT_NE(panel, nullptr);
        engine::Vec2 start = panel->getPosition();
        // The panel goes with the last button: 0.9 s without a leaderboard, 1.0 s with one.
        advance(0.95f);
        // 0.95 s lies between the two start times. With a score of 0 the panel has been moving for
        // 0.05 s; with 1200 it still waits at its start.
        EXPECT_EQ(panel->getPosition() != start, best == 0);
        advance(1.f);
        engine::Rect R = Layout::visibleRect();
        // After 1.95 s in all the slide is over and the panel rests 10 points above the lower edge
        // of the visible area.
        EXPECT_NEAR(panel->getPositionY(), R.origin.y + 10.f, 0.5f);
        if (best > 0) {
            tapOn(menu->getLeaderboardItem());
            EXPECT_EQ(bridge.callsStartingWith("KvScoreloop nativeShowLeaderboardWithBestScore"),
                      (std::vector<std::string>{
                          "KvScoreloop nativeShowLeaderboardWithBestScore 1200|0"}));
        }
    }
}

// One value on each side of the best > 0 check.
INSTANTIATE_TEST_SUITE_P(BestScores, MainMenuBestScoreTest, ::testing::Values(0, 1200));

TEST_F(MainMenuTest, ButtonsSlideInFromOutsideToTheirPlaces) {
    // Any score above 0 would do: it brings in the leaderboard button, which is checked further
    // down, and skips the tutorial.
    returningPlayer(10);
    MainMenu* menu = show(MainMenu::create());
    engine::Rect R = Layout::visibleRect();
    ScaleImageMenuItem* play = button(menu, MainMenu::kPlayTag);
    ScaleImageMenuItem* shop = menu->getShopItem();
    ASSERT_NE(play, nullptr);
    // The right edge of the button is still at or beyond the left edge of the screen, so nothing
    // of it shows before the slide.
    EXPECT_LT(play->getBoundingBox().getMaxX(), R.getMinX() + 0.5f);
    EXPECT_LT(shop->getBoundingBox().getMaxX(), R.getMinX());
    // Long enough for the buttons to arrive, as the places below are their final ones.
    advance(2.5f);
    EXPECT_NEAR(play->getPositionX(), R.getMidX(), 0.5f);
    EXPECT_NEAR(play->getPositionY(), R.getMidY(), 0.5f);
    EXPECT_NEAR(shop->getBoundingBox().getMinX(), R.getMinX(), 0.5f);
    // The shop button hangs off the play button: its top lies 10 points below the lower edge of
    // Play. Moving or scaling Play therefore moves this expectation along.
    EXPECT_NEAR(shop->getBoundingBox().getMaxY(), play->getBoundingBox().getMinY() - 10.f, 0.5f);
    EXPECT_NEAR(button(menu, MainMenu::kRateTag)->getBoundingBox().getMaxX(), R.getMaxX() - 10.f,
                0.5f);
    EXPECT_NEAR(menu->getLeaderboardItem()->getBoundingBox().getMaxX(), R.getMaxX(), 0.5f);
    // Play may take up to 90 percent of the visible width; the extra half point absorbs rounding.
    EXPECT_LE(play->getBoundingBox().size.width, 0.9f * R.size.width + 0.5f);
}

// The name ends up in the test's own name, so it has to be unique and limited to letters, digits
// and underscores, as GoogleTest demands.
struct TutorialCase {
    const char* name;
    int variant;
    bool playedBefore;
    bool tutorial;
};

class MainMenuTutorialChoiceTest : public MainMenuTest,
                                   public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(MainMenuTutorialChoiceTest, TutorialOnlyForANewPlayerWhenTheSplitTestAllowsIt) {
    // The variant and the player are set up before the menu exists, because the choice has been
    // made by the time create() and show() return. No time passes before the checks.
    storeVariant(GetParam().variant);
    if (GetParam().playedBefore) returningPlayer(0);
    MainMenu* menu = show(MainMenu::create());
    EXPECT_EQ(menu->isTutorialRunning(), GetParam().tutorial);
    EXPECT_EQ(menu->getTutorialDialog() != nullptr, GetParam().tutorial);
    // The Facebook panel and its gifts are left out while the tutorial runs.
    EXPECT_EQ(menu->getFacebookPanel() == nullptr, GetParam().tutorial);
}

// The first case meets both conditions and the other two each break one: a variant that turns the
// tutorial off, and a player who has played before.
INSTANTIATE_TEST_SUITE_P(
    Players, MainMenuTutorialChoiceTest,
    ::testing::Values(TutorialCase{"NewPlayer", kVariantWithTutorial, false, true},
                      TutorialCase{"ShowShopTutorialZero", kVariantWithoutTutorial, false, false},
                      TutorialCase{"ReturningPlayer", kVariantWithTutorial, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, TutorialOffersTheStartCoinsAndRepeatsItsHintOnAnyOtherButton) {
    storeVariant(kVariantWithTutorial);
    MainMenu* menu = show(MainMenu::create());
    YesNoDialog* dialog = menu->getTutorialDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog is created with the menu but opens later, so having a pointer to it does not mean
    // that it is on screen.
    EXPECT_FALSE(dialog->isDialogShown());
    advance(1.6f);
    ASSERT_TRUE(dialog->isDialogShown());
    EXPECT_EQ(dialog->getLabel(), "Here are some coins to spend in the shop");
    EXPECT_TRUE(dialog->getPrize()->isVisible());
    EXPECT_EQ(dialog->getStyle(), YesNoDialog::kStyleOk);

    // Tapping Play while the message is open changes nothing.
    menu->onPlay(nullptr);
    // The handler is called directly, past the touch handling, so it has to notice the open
    // message itself. If it did not, the label would already show the hint about the shop button.
    EXPECT_EQ(dialog->getLabel(), "Here are some coins to spend in the shop");
    tapOn(dialog->getOkItem());
    // Closing takes a moment, so isDialogShown() is checked after half a second.
    advance(0.5f);
    EXPECT_FALSE(dialog->isDialogShown());

    // The shop button is left out, because it is the one that moves the tutorial on.
    for (int tag : {MainMenu::kPlayTag, MainMenu::kRateTag, MainMenu::kLikeTag}) {
        SCOPED_TRACE(tag);
        tapOn(button(menu, tag));
        EXPECT_TRUE(dialog->isDialogShown());
        EXPECT_EQ(dialog->getLabel(), "Touch the shop button to spend the coins");
        // The hint reuses the dialog of the coins message, so its prize image has to be hidden
        // again along with the change of text.
        EXPECT_FALSE(dialog->getPrize()->isVisible());
        // Closes the hint before the next round. A dialog still open would swallow the next tap,
        // and the checks would pass on the old hint.
        dialog->onYes(nullptr);
        advance(0.5f);
    }
    // No game, rating or liking went out, and no scene change is pending.
    EXPECT_TRUE(bridge.callsStartingWith("SupportMenu").empty());
    // While a scene change runs, the running scene is a TransitionScene, so a null cast shows that
    // Play did not start one.
    EXPECT_EQ(
        dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()),
        nullptr);
}

TEST_F(MainMenuTest, ShopDuringTheTutorialRecordsItAndOpensTheShopTutorial) {
    storeVariant(kVariantWithTutorial);
    MainMenu* menu = show(MainMenu::create());
    advance(2.5f);
    // The coins message owns the screen until its OK closes it.
    tapOn(menu->getShopItem());
    // The tap on the shop button had no effect, since the open dialog keeps touches from the
    // buttons behind it.
    EXPECT_FALSE(Player::sharedPlayer()->getShownMainMenuTutorial());
    tapOn(menu->getTutorialDialog()->getOkItem());
    advance(0.2f);
    tapOn(menu->getShopItem());
    EXPECT_TRUE(Player::sharedPlayer()->getShownMainMenuTutorial());
    // Saved at once: a player who quits now does not get the tutorial again.
    dao::PlayerDao saved;
    // Reads the file rather than the shared Player, whose memory would hold the flag even if
    // nothing had been saved.
    ASSERT_TRUE(parseFromFile(Player::kFileName, saved));
    EXPECT_TRUE(saved.shownmainmenututorial());
    // Lets the scene change finish, so that the shop is the running screen when it is looked up.
    advance(1.f);
    ShopScreen* shop = runningScreen<ShopScreen>();
    ASSERT_NE(shop, nullptr);
    // The shop has to learn that it was opened from the tutorial, since the flag is what tells it
    // apart from an ordinary visit.
    EXPECT_TRUE(shop->isFromTutorial());
}

TEST_F(MainMenuTest, PrizeBadgesShowUntilThePrizeIsPaid) {
    returningPlayer(0);
    MainMenu* menu = show(MainMenu::create());
    ASSERT_NE(menu->getLikePrizeBadge(), nullptr);
    ASSERT_NE(menu->getNotifyPrizeBadge(), nullptr);
    // The badge shows the amount the player would be paid, so the expected text is taken from
    // Player and not written out here.
    EXPECT_EQ(menu->getLikePrizeBadge()->getLabel()->getString(),
              std::to_string(Player::sharedPlayer()->getPrizeForLike()));
    // The like badge hangs off the button's left end, the notify badge sits
    // over the middle of the panel; both on their owner's top edge.
    CoinCount* like = menu->getLikePrizeBadge();
    CoinCount* notify = menu->getNotifyPrizeBadge();
    EXPECT_FLOAT_EQ(like->getPositionX(), like->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(like->getPositionY(), like->getParent()->getContentSize().height);
    EXPECT_FLOAT_EQ(notify->getPositionX(), menu->getFacebookPanel()->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(notify->getPositionY(), menu->getFacebookPanel()->getContentSize().height);
    // Each prize event hides its own badge and leaves the other alone. The badges are hidden, not
    // removed, so the pointers can still be asked afterwards.
    KvNotificationCenter::sharedCenter()->addNotification(
        KvNotificationEvent(kNotificationLikePrize, 50));
    EXPECT_FALSE(menu->getLikePrizeBadge()->isVisible());
    EXPECT_TRUE(menu->getNotifyPrizeBadge()->isVisible());
    KvNotificationCenter::sharedCenter()->addNotification(
        KvNotificationEvent(kNotificationFriendsNotifiedPrize, 50));
    EXPECT_FALSE(menu->getNotifyPrizeBadge()->isVisible());

    // A player who has liked the page and notified friends sees no badges.
    Player::sharedPlayer()->setAppLiked(true);
    Player::sharedPlayer()->setFriendsNotified(true);
    // The flags are read while the menu is built, so a new one is needed. Here the badges are not
    // created at all and the getters return null, unlike the hidden ones above.
    MainMenu* again = show(MainMenu::create());
    EXPECT_EQ(again->getLikePrizeBadge(), nullptr);
    EXPECT_EQ(again->getNotifyPrizeBadge(), nullptr);
}

// The count selects how many of the three names in the test are used, so it must not go above 3.
struct PanelCase {
    const char* name;
    int requests;
    const char* text;
};

class FacebookPanelTextTest : public MainMenuTest,
                              public ::testing::WithParamInterface<PanelCase> {};

TEST_P(FacebookPanelTextTest, NamesTheFirstFriendAskingForHelp) {
    const char* names[] = {"Ann", "Bob", "Cid"};
    std::vector<Message> inbox;
    for (int i = 0; i < GetParam().requests; ++i)
        inbox.push_back({names[i], Social::kMessageAskHelp});
    // The inbox is filled before the panel is created, because the label is checked without any
    // event or time in between.
    storeInbox(inbox);
    FacebookPanelNode* panel = show(FacebookPanelNode::create());
    EXPECT_EQ(panel->getLabel()->getString(), GetParam().text);
}

// The count leaves out the friend who is named: three requests read "Ann and 2 other". None and
// one have wordings of their own.
INSTANTIATE_TEST_SUITE_P(Requests, FacebookPanelTextTest,
                         ::testing::Values(PanelCase{"None", 0, "Help your Friends!"},
                                           PanelCase{"One", 1, "Ann Needs Your Help!"},
                                           PanelCase{"Three", 3,
                                                     "Ann and 2 other Friends Need Your Help!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, TappingThePanelOpensTheHelpFriendsQuestion) {
    returningPlayer(0);
    MainMenu* menu = show(MainMenu::create());
    // The panel slides in after the buttons, so the tap waits until it has reached its place.
    advance(2.5f);
    tapOn(menu->getFacebookPanel()->getPanelItem());
    EXPECT_TRUE(menu->getDialogs()->getDialog()->isDialogShown());
    EXPECT_EQ(menu->getDialogs()->getDialog()->getTag(), Dialogs::kHelpFriends);
}

TEST_F(MainMenuTest, GiftsAreCreditedOnceAndAnnounced) {
    returningPlayer(0);
    storeInbox({{"Ann", Social::kMessageGift},
                {"Bob", Social::kMessageGift},
                {"Cid", Social::kMessageAskHelp}});
    // Taken before the menu exists, because the gifts are credited while it is being set up.
    int smileys = Player::sharedPlayer()->getSmileCount();
    MainMenu* menu = show(MainMenu::create());
    // One smiley per gift: Ann and Bob add two, while Cid's request for help adds none.
    EXPECT_EQ(Player::sharedPlayer()->getSmileCount(), smileys + 2);
    YesNoDialog* dialog = menu->getDialogs()->getDialog();
    EXPECT_EQ(dialog->getTag(), Dialogs::kGiftReceived);
    EXPECT_EQ(dialog->getLabel(), "Ann and 1 other Friends sent you a gift!");
    std::vector<dao::SocialMessage*> left;
    // Crediting has made the gifts inactive. This is what keeps the second menu below from paying
    // for them again.
    Social::sharedSocial()->fillVectorWithActiveMessagesOfType(left, Social::kMessageGift);
    EXPECT_TRUE(left.empty());
    // A second menu (back from a game) credits nothing again.
    show(MainMenu::create());
    EXPECT_EQ(Player::sharedPlayer()->getSmileCount(), smileys + 2);
}

// The first case has two gifts that share the empty sender id and must still count as two. The
// second has no name either, so the text falls back to "A friend".
TEST_F(MainMenuTest, GiftsWithoutASenderIdAreEachCreditedUnderTheNameGiven) {
    struct Case {
        std::vector<Message> inbox;
        int credited;
        const char* text;
    };
    const Case cases[] = {
        {{{"Ann", Social::kMessageGift, ""}, {"", Social::kMessageGift, ""}}, 2,
         "Ann and 1 other Friends sent you a gift!"},
        {{{"", Social::kMessageGift, ""}}, 1, "A friend sent you a gift!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        returningPlayer(0);
        storeInbox(c.inbox);
        // Drops the inbox held in memory, so the second round works with its own messages and not
        // those of the first.
        Social::resetSharedSocialForTesting();
        // Read anew in each round, since the first one has already raised the count by 2.
        int smileys = Player::sharedPlayer()->getSmileCount();
        MainMenu* menu = show(MainMenu::create());
        EXPECT_EQ(Player::sharedPlayer()->getSmileCount(), smileys + c.credited);
        EXPECT_EQ(menu->getDialogs()->getDialog()->getLabel(), c.text);
        // Takes this menu away before the next round shows its own.
        menu->removeFromParent();
    }
}

// The gift would add one smiley if it were credited. A new player with the tutorial variant must
// see the count unchanged after the menu has been set up.
TEST_F(MainMenuTest, NoGiftsAreHandedOutDuringTheTutorial) {
    storeVariant(kVariantWithTutorial);
    storeInbox({{"Ann", Social::kMessageGift}});
    int smileys = Player::sharedPlayer()->getSmileCount();
    show(MainMenu::create());
    EXPECT_EQ(Player::sharedPlayer()->getSmileCount(), smileys);
}

TEST_F(MainMenuTest, BackKeyAsksTheApplicationLayerToExit) {
    // A returning player gets the plain menu, without a tutorial dialog that could take the key
    // press.
    returningPlayer(0);
    show(MainMenu::create());
    touches()->backKey();
    // One key press must lead to exactly one exit request over the bridge.
    EXPECT_EQ(bridge.callsStartingWith("SupportMenu showExit").size(), 1u);
}

}  // namespace
