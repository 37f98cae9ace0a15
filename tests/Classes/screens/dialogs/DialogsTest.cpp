// The dialogs: every question's text, buttons, extras and Yes action, the
// smiley threshold of the buy question, the prize pop-up and the message
// box's own behaviour.
#include <functional>

#include "Classes/io/Player.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/DialogsDelegate.h"
#include "Classes/screens/HowToRatePlay.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/YesNoDialogDelegate.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "ScreensFixture.h"
#include "engine/label/LabelBMFont.h"
#include "engine/label/LabelTTF.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"

namespace {

using skykick::test::ScreensFixture;

// Opens each kind of question on a Dialogs node, lets the box pop in, reads its state, taps an
// answer and looks at what reached the recorded bridge calls. A table of rows feeds one
// parameterised test, and single tests cover thresholds, delegates, the prize pop-up, the rating
// overlay and the message box alone. They share the Player singleton, which has to be set up
// before a question is opened, as its text and extras follow from it. Taps and animations need the
// node in the scene and time moved on with advance.
dao::SocialMessage* giftFrom(const std::string& name) {
    // Callers get bare pointers, so the messages stay owned here until the program ends. When the
    // vector grows it moves the unique_ptrs and not the messages, so the first pointer of a
    // three-gift row stays valid after the third call.
    static std::vector<std::unique_ptr<dao::SocialMessage>> kept;
    kept.push_back(std::make_unique<dao::SocialMessage>());
    kept.back()->set_sendername(name);
    kept.back()->set_type(Social::kMessageGift);
    return kept.back().get();
}

// Stands for "must not be visible". It is negative so that a row could still expect a visible 0.
constexpr int kNone = -1;

// One row of the table. Text and prize are functions because the rows are built when the tests are
// registered, before a test has prepared its player; they are called inside the running test
// instead.
struct QuestionCase {
    const char* name;
    std::function<void(Player*)> prepare;
    std::function<void(Dialogs*)> open;
    // Written as a plain number, so renumbering the tags in Dialogs means changing the rows too.
    int tag;
    std::function<std::string()> text;
    // 0 shows Yes and No, 1 shows OK alone. It also decides which button the test taps to answer.
    int style;
    std::function<int()> prize;  // coins shown, or kNone
    int smileys;  // smiley count shown, or kNone
    bool featurePicture;
    /// The call into the application layer that Yes makes, or "" for none.
    std::string yesCall;
};

// Asks for the price at the moment of the call. One below it and exactly on it are the two counts
// that split the showBuyFeature rows between asking friends and offering the purchase.
int rocketSmileys() { return Player::sharedPlayer()->numberOfSmileysForFeatureUnlock(Player::kRocketKick); }

// Each row's yesCall is the beginning of the expected bridge call, so arguments after it may be
// left out. In the first row the score 12345 must arrive in the post as "12 345".
std::vector<QuestionCase> questionCases() {
    auto nothing = [](Player*) {};
    auto none = [] { return kNone; };
    // Wraps a fixed string as a function. The inner lambda holds its own copy, as the parameter is
    // gone by the time the test asks for the text.
    auto text = [](std::string t) { return [t] { return t; }; };
    // Read from the player only when the test runs, so the expected number follows the game's own
    // prize and no amount is repeated here.
    auto likePrize = [] { return Player::sharedPlayer()->getPrizeForLike(); };
    auto notifyPrize = [] { return Player::sharedPlayer()->getPrizeForNotify(); };
    return {
        {"ShareScoreAsksToLogIn", nothing, [](Dialogs* d) { d->shareScore(12345); }, 0,
         text("Login to Facebook to post your highscore? We will never post anything without your approval!"), 0,
         none, kNone, false,
         "SupportMenu postToFacebookWallWithAppLink Skykick|A game by Korvanta|See if you can reach Keepy-Uppy "
         "heaven with Skykick!|I just got a massive score of 12 345 points on Skykick! Try and beat me by "
         "downloading Skykick!"},
        {"RateApp", nothing, [](Dialogs* d) { d->rateApp(); }, 1, text("Rate this app if you like it!"), 0, none,
         kNone, false, "SupportMenu showRateApp"},
        {"RocketKickUnlocked", nothing, [](Dialogs* d) { d->onFeatureUnlocked(0); }, 2,
         text("Rocket Kick Unlocked! First kick is now a Rocket Kick!"), 1, none, kNone, true, ""},
        {"BulletTimeUnlocked", nothing, [](Dialogs* d) { d->onFeatureUnlocked(1); }, 2,
         text("Bullet Time Unlocked! Pick up on stage to slow down time!"), 1, none, kNone, true, ""},
        {"LikeWithPrize", nothing, [](Dialogs* d) { d->likeApp(); }, 3,
         text("Like Korvanta! We post our Free games here!"), 0, likePrize, kNone, false,
         "SupportMenu showFacebookLike"},
        {"LikeWhenLikedHasNoPrize", [](Player* p) { p->setAppLiked(true); }, [](Dialogs* d) { d->likeApp(); }, 3,
         text("Like Korvanta! We post our Free games here!"), 0, none, kNone, false, "SupportMenu showFacebookLike"},
        {"OneSmileyShortAsksFriends", [](Player* p) { p->setSmileCount(rocketSmileys() - 1); },
         [](Dialogs* d) { d->showBuyFeature(0); }, 4,
         text("You need 1 more smileys to unlock! Ask your friends to send you smileys?"), 0, none, kNone, false,
         "KvFacebook nativeSendRequest Help me unlock an item!"},
        {"HelpFriends", nothing, [](Dialogs* d) { d->showHelpFriends(); }, 5,
         text("Give a FREE Smiley to your Friends to help them unlock items!"), 0, none, kNone, false,
         "KvFacebook nativeSendRequest Sending you a gift :)"},
        {"NotifyFriends", nothing, [](Dialogs* d) { d->showNotifyFriends(); }, 6,
         text("Notify your friends about this app!"), 0, notifyPrize, kNone, false,
         "KvFacebook nativeReadNotifications"},
        {"ExactlyEnoughSmileysOffersPurchase", [](Player* p) { p->setSmileCount(rocketSmileys()); },
         [](Dialogs* d) { d->showBuyFeature(0); }, 7,
         [] { return "You can unlock now for " + std::to_string(rocketSmileys()) + " smileys?"; }, 0, none, kNone,
         false, ""},
        {"OneGift", [](Player* p) { p->setSmileCount(3); },
         [](Dialogs* d) { d->showGrantedSmileys({giftFrom("Ann")}); }, 8, text("Ann sent you a gift!"), 1, none, 3,
         false, ""},
        {"ThreeGifts", [](Player* p) { p->setSmileCount(5); },
         [](Dialogs* d) { d->showGrantedSmileys({giftFrom("Ann"), giftFrom("Bob"), giftFrom("Cid")}); }, 8,
         text("Ann and 2 other Friends sent you a gift!"), 1, none, 5, false, ""},
    };
}

// Runs once per row, with the fixture set up anew each time, so the player changes a row's prepare
// makes belong to that row's test.
class DialogQuestionTest : public ScreensFixture, public ::testing::WithParamInterface<QuestionCase> {
protected:
    /// Calls to the Facebook and support bridges (analytics left out).
    std::vector<std::string> serviceCalls() const {
        // Support calls are listed first and Facebook calls after them, whatever order they were
        // made in. That is enough here, as a row expects one call at most.
        std::vector<std::string> out = bridge.callsStartingWith("SupportMenu");
        for (const auto& c : bridge.callsStartingWith("KvFacebook")) out.push_back(c);
        return out;
    }
};

// Takes one question through its whole life: prepare the player, open, check the box at full size,
// answer, and check that it closes.
TEST_P(DialogQuestionTest, HasItsTextButtonsExtrasAndYesAction) {
    const QuestionCase& c = GetParam();
    // Has to come before open: the one-smiley-short row, for example, gets its question only if
    // the count is already one below the price.
    c.prepare(Player::sharedPlayer());
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    YesNoDialog* dialog = dialogs->getDialog();

    c.open(dialogs);
    // Lets the pop-in finish, so that the scale below is exactly 1 and the buttons lie where the
    // tap will go.
    advance(0.6f);

    EXPECT_TRUE(dialog->isDialogShown());
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);
    EXPECT_EQ(dialog->getTag(), c.tag);
    EXPECT_EQ(dialog->getLabel(), c.text());
    EXPECT_EQ(dialog->getYesItem()->isVisible(), c.style == 0);
    EXPECT_EQ(dialog->getNoItem()->isVisible(), c.style == 0);
    EXPECT_EQ(dialog->getOkItem()->isVisible(), c.style == 1);
    // Asked after opening but before the answer is tapped, because an answer may change what the
    // player is still owed.
    int prize = c.prize();
    EXPECT_EQ(dialog->getPrize()->isVisible(), prize != kNone);
    if (prize != kNone) {
        EXPECT_EQ(dialog->getPrize()->getLabel()->getString(), std::to_string(prize));
    }
    EXPECT_EQ(dialog->getSmileyCount()->isVisible(), c.smileys != kNone);
    if (c.smileys != kNone) {
        EXPECT_EQ(dialog->getSmileyCount()->getLabel()->getString(), std::to_string(c.smileys));
    }
    EXPECT_EQ(dialog->getFeaturePicture() != nullptr, c.featurePicture);
    EXPECT_FALSE(dialog->getRatingStars()->isVisible());

    // Forgets whatever opening the question called, so that the calls read below come from the
    // answer.
    bridge.calls.clear();
    // A style 1 row has no visible Yes button, so its OK button gives the answer.
    tapOn(c.style == 0 ? dialog->getYesItem() : dialog->getOkItem());
    std::vector<std::string> calls = serviceCalls();
    if (c.yesCall.empty()) {
        // The message is evaluated only when the check fails, and then the list has a front
        // element to print.
        EXPECT_TRUE(calls.empty()) << calls.front();
    } else {
        // Must be an ASSERT: with an empty list the next line would read past its end.
        ASSERT_EQ(calls.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" check.
        EXPECT_EQ(calls[0].rfind(c.yesCall, 0), 0u) << calls[0];
    }
    // Looked at before the box gets its 0.2 s to shrink: it counts as closed from the answer on,
    // not from the end of the animation.
    EXPECT_FALSE(dialog->isDialogShown());
    advance(0.2f);
    EXPECT_FLOAT_EQ(dialog->getScale(), 0.f);
    EXPECT_TRUE(dialog->isVisible()) << "a closed dialog stays in the tree at scale 0";
}

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Questions, DialogQuestionTest, ::testing::ValuesIn(questionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using DialogsTest = ScreensFixture;

// Checks both sides of the price on one Dialogs node. With the count at the price the purchase is
// offered; one lower, the friends are asked and the text names the missing 1. The second question
// replaces the first, which was never answered.
TEST_F(DialogsTest, SmileyThresholdOfTheBuyQuestion) {
    Player* player = Player::sharedPlayer();
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    int needed = player->numberOfSmileysForFeatureUnlock(Player::kRocketKick);

    player->setSmileCount(needed);
    dialogs->showBuyFeature(Player::kRocketKick);
    EXPECT_EQ(dialogs->getDialog()->getTag(), Dialogs::kBuyFeature);
    // The question carries the feature's index as its data beside the tag.
    EXPECT_EQ(dialogs->getDialog()->getData(), Player::kRocketKick);

    player->setSmileCount(needed - 1);
    dialogs->showBuyFeature(Player::kRocketKick);
    EXPECT_EQ(dialogs->getDialog()->getTag(), Dialogs::kAskFriendsForSmileys);
    EXPECT_EQ(dialogs->getDialog()->getLabel(),
              "You need 1 more smileys to unlock! Ask your friends to send you smileys?");
}

// With no delegate set, Yes makes the purchase and the same box goes on to show the feature's
// picture.
TEST_F(DialogsTest, BuyingWithoutDelegateUnlocksAndShowsTheFeature) {
    Player* player = Player::sharedPlayer();
    player->setSmileCount(player->numberOfSmileysForFeatureUnlock(Player::kRocketKick));
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    dialogs->showBuyFeature(Player::kRocketKick);
    advance(0.6f);
    tapOn(dialogs->getDialog()->getYesItem());

    EXPECT_EQ(player->getFeatureUnlockIndex(), 1);
    // The player started with exactly the price, so 0 left means that the whole price was taken.
    EXPECT_EQ(player->getSmileCount(), 0);
    EXPECT_NE(dialogs->getDialog()->getFeaturePicture(), nullptr);
}

// Calls buyUnlock directly, so neither a scene nor an open question is needed.
TEST_F(DialogsTest, BuyingTellsTheDelegate) {
    struct Recorder : DialogsDelegate {
        void onFeatureBought(int index) override { bought.push_back(index); }
        std::vector<int> bought;
    } recorder;
    Player* player = Player::sharedPlayer();
    player->setSmileCount(player->numberOfSmileysForFeatureUnlock(Player::kRocketKick));
    Dialogs* dialogs = Dialogs::create();
    dialogs->setDelegate(&recorder);
    dialogs->buyUnlock(Player::kBulletTime);  // not the next feature: refused
    dialogs->buyUnlock(Player::kRocketKick);
    // The single entry proves two things: the refused purchase told the delegate nothing, and the
    // accepted one told it once. The order matters, as the refusal is tried while Rocket Kick is
    // still the next feature.
    EXPECT_EQ(recorder.bought, std::vector<int>{Player::kRocketKick});
}

// A player who has logged in before skips the question, and the post goes out during shareScore
// itself.
TEST_F(DialogsTest, LoggedInPlayerSharesAtOnce) {
    Player::sharedPlayer()->setLoggedInToFacebookOnce(true);
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    dialogs->shareScore(999);
    EXPECT_FALSE(dialogs->getDialog()->isDialogShown());
    auto posts = bridge.callsStartingWith("SupportMenu postToFacebookWallWithAppLink");
    ASSERT_EQ(posts.size(), 1u);
    // The two spaces are expected: a number of exactly three digits comes with a space in front of
    // its group, so 999 gives " 999", while 12345 gives "12 345" with a single space before it.
    EXPECT_NE(posts[0].find("massive score of  999 points"), std::string::npos) << posts[0];
}

// Once the friends have been notified, the call that Yes would make is made straight away, without
// opening the box.
TEST_F(DialogsTest, NotifiedPlayerIsNotAskedAgain) {
    Player::sharedPlayer()->setFriendsNotified(true);
    Dialogs* dialogs = Dialogs::create();
    dialogs->showNotifyFriends();
    EXPECT_FALSE(dialogs->getDialog()->isDialogShown());
    EXPECT_EQ(bridge.callsStartingWith("KvFacebook nativeReadNotifications").size(), 1u);
}

// An empty list of gifts must leave the box closed, as there is no sender to name.
TEST_F(DialogsTest, NoGiftsShowNothing) {
    Dialogs* dialogs = Dialogs::create();
    dialogs->showGrantedSmileys({});
    EXPECT_FALSE(dialogs->getDialog()->isDialogShown());
}

// Prizes arrive through the shared notification center and not by a call to the dialogs, so the
// node has to be on stage to hear them.
TEST_F(DialogsTest, PaidPrizesPopUpWhileNoQuestionIsOpen) {
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    CoinCount* popup = dialogs->getPrizePopup();
    KvNotificationCenter* center = KvNotificationCenter::sharedCenter();

    center->addNotification(KvNotificationEvent(79, 30));
    EXPECT_FALSE(popup->isVisible()) << "only events 77 and 78 pop up";

    for (int type : {77, 78}) {
        // The amount is derived from the type, 770 and then 780, so a label left over from the
        // first round would fail in the second.
        center->addNotification(KvNotificationEvent(type, type * 10));
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->getLabel()->getString(), std::to_string(type * 10));
        EXPECT_FLOAT_EQ(popup->getScale(), 0.f);
        // The pop-up starts at scale 0, stands at about 1.5 after 1.05 s, and is back at 0 after
        // 2.65 s in all.
        advance(1.05f);
        EXPECT_NEAR(popup->getScale(), 1.5f, 0.05f);
        advance(1.6f);
        EXPECT_NEAR(popup->getScale(), 0.f, 1e-4f);
    }
    EXPECT_FALSE(dialogs->getDialog()->isDialogShown());

    // Off stage the dialogs no longer listen.
    dialogs->retain();
    // Leaving the scene drops the scene's reference; the extra retain keeps the node alive until
    // the check below is done.
    dialogs->removeFromParent();
    EXPECT_FALSE(center->hasListener(dialogs));
    dialogs->release();
}

// Follows the overlay's clock: in the middle after 0.6 s, no store yet at 5.6 s, and gone with one
// store call by 5.85 s.
TEST_F(DialogsTest, RatingOverlayEndsInTheStore) {
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    HowToRatePlay* overlay = dialogs->getHowToRate();
    EXPECT_FALSE(overlay->getPanel()->isVisible());
    overlay->show();
    EXPECT_TRUE(overlay->getPanel()->isVisible());
    // Visible is not the same as on screen: the panel's left edge starts at or beyond the 320 wide
    // screen's right edge.
    EXPECT_GE(overlay->getPanel()->getBoundingBox().getMinX(), 320.f) << "slides in from the right";
    advance(0.6f);
    EXPECT_NEAR(overlay->getPanel()->getPositionX(), 160.f, 1.f);
    advance(5.0f);
    EXPECT_TRUE(bridge.callsStartingWith("SupportMenu showRateApp").empty());
    advance(0.25f);
    EXPECT_FALSE(overlay->getPanel()->isVisible());
    EXPECT_EQ(bridge.callsStartingWith("SupportMenu showRateApp").size(), 1u);
}

TEST_F(DialogsTest, ThePrizePopUpAndTheRatingOverlayHoldTheScreenWhileUp) {
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    // A button of the screen behind, under the middle where both appear.
    struct Behind : engine::TouchDelegate {
        int touches = 0;
        // Counts the touch and claims it. The comma operator makes the return value true, whatever
        // the count.
        bool touchBegan(engine::Touch*) override { return ++touches, true; }
    } behind;
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    // Stands in for a button of the screen behind, so a touch that the pop-up or overlay holds
    // back leaves its count unchanged.
    dispatcher->addTargetedDelegate(&behind, -128, true);
    const engine::Vec2 middle(160, 240);

    dialogs->showPrize(50);
    advance(1.f);
    tapAt(middle);
    EXPECT_EQ(behind.touches, 0);
    advance(1.6f);  // the pop-up has shrunk away: the screen is back
    tapAt(middle);
    EXPECT_EQ(behind.touches, 1);

    // Back puts the pop-up away early, and reaches nothing else.
    dialogs->showPrize(50);
    advance(1.f);
    dispatcher->backKey();
    // No time has passed since the key, so Back must put the pop-up at scale 0 at once and not
    // start a shrink.
    EXPECT_FLOAT_EQ(dialogs->getPrizePopup()->getScale(), 0.f);
    tapAt(middle);
    EXPECT_EQ(behind.touches, 2);

    // The overlay: Back puts it away without opening the store.
    HowToRatePlay* overlay = dialogs->getHowToRate();
    overlay->show();
    advance(1.f);
    tapAt(middle);
    // Still 2 after another tap: the overlay kept this one for itself.
    EXPECT_EQ(behind.touches, 2);
    dispatcher->backKey();
    EXPECT_FALSE(overlay->getPanel()->isVisible());
    // Longer than the 5.85 s within which an undisturbed overlay opens the store, so a timer that
    // Back failed to stop would show up here.
    advance(6.f);
    EXPECT_TRUE(bridge.callsStartingWith("SupportMenu showRateApp").empty());
    tapAt(middle);
    EXPECT_EQ(behind.touches, 3);

    // A prize paid while these dialogs sit in a hidden panel (the end panel
    // during play) pops up unseen and holds nothing.
    engine::Node* hiddenPanel = engine::Node::create();
    hiddenPanel->setVisible(false);
    scene->addChild(hiddenPanel);
    Dialogs* unseen = Dialogs::create();
    hiddenPanel->addChild(unseen);
    unseen->showPrize(50);
    advance(1.f);
    tapAt(middle);
    // One more than before, so the tap went through although a prize was running under the hidden
    // parent.
    EXPECT_EQ(behind.touches, 4);
    // The delegate is a local of this test, so it has to leave the dispatcher before it goes out
    // of scope.
    dispatcher->removeDelegate(&behind);
}

// --- the message box itself

struct Answers : YesNoDialogDelegate {
    void onYes(engine::Node*) override { answers.push_back("yes"); }
    void onNo(engine::Node*) override { answers.push_back("no"); }
    std::vector<std::string> answers;
};

using YesNoDialogTest = ScreensFixture;

// Style 2 shows none of the three buttons. Only the visibility flags are read, so the box need not
// be on stage.
TEST_F(YesNoDialogTest, StylesShowTheirButtons) {
    YesNoDialog* dialog = YesNoDialog::create();
    struct Case {
        int style;
        bool yesNo, ok;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        dialog->setStyle(c.style);
        EXPECT_EQ(dialog->getYesItem()->isVisible(), c.yesNo) << c.style;
        EXPECT_EQ(dialog->getNoItem()->isVisible(), c.yesNo) << c.style;
        EXPECT_EQ(dialog->getOkItem()->isVisible(), c.ok) << c.style;
    }
}

TEST_F(YesNoDialogTest, AnswersGoToTheDelegateAndClose) {
    Answers delegate;
    YesNoDialog* dialog = YesNoDialog::create();
    dialog->setDelegate(&delegate);
    scene->addChild(dialog);
    // Before its first show the box is invisible. After a close it stays visible at scale 0
    // instead, so the two states differ.
    EXPECT_FALSE(dialog->isVisible());

    dialog->show();
    advance(0.6f);
    tapOn(dialog->getNoItem());
    EXPECT_FALSE(dialog->isDialogShown());
    advance(0.2f);
    // Buttons of a closed dialog cannot be hit.
    tapOn(dialog->getYesItem());
    // Exactly one entry: the tap on Yes after the close added nothing.
    EXPECT_EQ(delegate.answers, std::vector<std::string>{"no"});

    dialog->show();
    advance(0.6f);
    tapOn(dialog->getYesItem());
    // Reopening the box keeps the same delegate, so the second answer lands behind the first.
    EXPECT_EQ(delegate.answers, (std::vector<std::string>{"no", "yes"}));
}

TEST_F(YesNoDialogTest, ShowReplaysThePopInAndAQuickHideWins) {
    YesNoDialog* dialog = YesNoDialog::create();
    scene->addChild(dialog);
    dialog->show();
    advance(0.6f);
    dialog->show();
    // Showing an open box again drops it to scale 0 at once, and the pop-in runs from the start.
    EXPECT_FLOAT_EQ(dialog->getScale(), 0.f);
    advance(0.6f);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);

    // Closed while still popping in: it ends closed.
    dialog->show();
    advance(0.1f);
    dialog->hide();
    // Long enough for a complete pop-in, so one left running beside the hide would have brought
    // the scale back to 1.
    advance(0.6f);
    EXPECT_FLOAT_EQ(dialog->getScale(), 0.f);
}

// Every extra gets a value that differs from its cleared state first, so that the reset has
// something to undo.
TEST_F(YesNoDialogTest, ResetClearsTheExtras) {
    YesNoDialog* dialog = YesNoDialog::create();
    dialog->setPrize(100);
    dialog->setSmileyCount(4);
    dialog->showRateStars();
    dialog->showFeature(1);
    dialog->setData(7);
    EXPECT_TRUE(dialog->getPrize()->isVisible());
    EXPECT_TRUE(dialog->getRatingStars()->isVisible());
    ASSERT_NE(dialog->getFeaturePicture(), nullptr);
    // The picture sits above the OK button, in the middle of the box.
    EXPECT_GT(dialog->getFeaturePicture()->getBoundingBox().getMinY(), dialog->getOkItem()->getBoundingBox().getMaxY());

    dialog->resetStyle(1);
    EXPECT_FALSE(dialog->getPrize()->isVisible());
    EXPECT_FALSE(dialog->getSmileyCount()->isVisible());
    EXPECT_FALSE(dialog->getRatingStars()->isVisible());
    // The feature picture is taken away altogether, while the prize, the smileys and the stars are
    // only hidden.
    EXPECT_EQ(dialog->getFeaturePicture(), nullptr);
    EXPECT_EQ(dialog->getData(), 0);
    EXPECT_TRUE(dialog->getOkItem()->isVisible());
}

}  // namespace
