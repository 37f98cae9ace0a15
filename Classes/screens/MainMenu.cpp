/*
 * Builds the hub screen once in init, then reacts to taps, prize notifications and social
 * messages. Nodes are laid out in a chain, each measured from earlier ones, and slideIn parks each
 * at its start before its delayed slide, so the order of the blocks in init matters. The tutorial
 * flag set there steers the rest: while it is true, most handlers only repeat the hint, the shop
 * handler ends the tutorial, and gifts are left uncollected. Handlers pass the work on to the
 * game's Director, the dialogs layer or the leaderboard service. Listening for events is tied to
 * onEnter and onExit.
 */
#include "Classes/screens/MainMenu.h"

#include <vector>

#include "Classes/Director.h"
#include "Classes/io/Analitics.h"
#include "Classes/io/Player.h"
#include "Classes/io/Social.h"
#include "Classes/io/SplitTestPropertiesLoader.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/SoundSwitches.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/FacebookPanelNode.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "Classes/screens/nodes/ShopBadge.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/KvAds.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/KvScoreloop.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/SupportMenu.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
/// The Play button never takes more than this share of the screen width.
constexpr float kPlayMaxWidthShare = 0.9f;
constexpr int kButtonGap = 10;
constexpr float kPanelBottomMargin = 10.f;
constexpr float kPanelStartBelow = 20.f;
constexpr int kMenuZ = 0;
constexpr int kTutorialDimZ = 10;
// Above the dimming layer, so the tutorial's target stays bright.
constexpr int kShopMenuZ = 11;
constexpr int kFacebookPanelZ = 20;
constexpr int kHandZ = 500;
constexpr int kDialogsZ = 1000;
constexpr float kHandSlideSeconds = 0.5f;
constexpr float kHandNudge = 20.f;
constexpr float kHandNudgeSeconds = 1.f;
// One nudge out and back takes 2 s, so 9999 of them last 19,998 s, about five and a half hours: in
// practice endless.
constexpr unsigned int kHandNudges = 9999;
constexpr float kDimFadeSeconds = 1.f;
constexpr float kBadgePopScale = 1.1f;
constexpr float kBadgePopSeconds = 0.1f;
constexpr float kBadgeSettleSeconds = 2.f;
constexpr float kBadgeRestSeconds = 1.f;

}  // namespace

// If the menu cannot be created, the caller still gets a scene, but an empty one.
engine::Scene* MainMenu::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainMenu* layer = MainMenu::create()) scene->addChild(layer);
    return scene;
}

// The node moves to its start at once, so anything laid out against it afterwards is measured from
// there and not from its target. The back-out easing carries it a little past the target before it
// settles.
void MainMenu::slideIn(engine::Node* node, const engine::Vec2& start, const engine::Vec2& target,
                       float delay) {
    node->setPosition(start);
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, target)),
    }));
}

// Answers null when the badge cannot be made; the callers store that null, and onNotification
// tests for it. The owner must already have its content size, since the badge is placed in the
// owner's own coordinates.
CoinCount* MainMenu::addPrizeBadge(engine::Node* owner, int prize, bool centredOnOwner) {
    CoinCount* badge = CoinCount::create(kCoinCountSmallIconFirst, prize, "");
    if (!badge) return nullptr;
    // The Like button's badge hangs off its left end (half the badge's own
    // width in); the panel's sits over the panel's middle.
    const float x = centredOnOwner ? owner->getContentSize().width * 0.5f
                                   : badge->getContentSize().width * 0.5f;
    badge->setPosition(engine::Vec2(x, owner->getContentSize().height));
    owner->addChild(badge);
    // One pulse takes 3.1 s: 0.1 s to grow to 1.1, 2 s of elastic settling back to 1, then 1 s of
    // rest.
    badge->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kBadgePopSeconds, kBadgePopScale),
        engine::EaseElasticOut::create(engine::ScaleTo::create(kBadgeSettleSeconds, 1.f)),
        engine::DelayTime::create(kBadgeRestSeconds),
    })));
    return badge;
}

bool MainMenu::init() {
    if (!BallScreenBase::init()) return false;
    const engine::Rect R = Layout::visibleRect();
    const engine::Size visible = R.size;
    Player* player = Player::sharedPlayer();
    // Each button block uses this delay and then adds a step: Play 0.5 s, Rate 0.6, Like 0.7, Shop
    // 0.8, Leaderboard 0.9. The panel takes what is left: 1.0 s with a leaderboard button, 0.9
    // without.
    float delay = kFirstSlideDelay;

    KvAds::sharedAds()->showAds();

    ScaleImageMenuItem* play =
        ScaleImageMenuItem::create("play-button.png", this, &MainMenu::onPlay);
    play->setTag(kPlayTag);
    // On a screen 400 wide the limit is 360, so a button 450 wide is scaled to 0.8; a narrower one
    // than the limit keeps its size.
    if (play->getContentSize().width > kPlayMaxWidthShare * visible.width)
        play->setScale(kPlayMaxWidthShare * visible.width / play->getContentSize().width);
    {
        engine::Vec2 target = Layout(play).centerOfRect(R).getPosition();
        engine::Vec2 start = Layout(play).centerOfRect(R).leftOf(R, 0).getPosition();
        slideIn(play, start, target, delay);
        delay += kSlideDelayStep;
    }

    ScaleImageMenuItem* rate =
        ScaleImageMenuItem::create("rate-button.png", this, &MainMenu::onRate);
    rate->setTag(kRateTag);
    {
        // Play already stands at its off-screen start, but its slide is horizontal, so its height
        // is final and Rate can be stacked on it now.
        engine::Vec2 start = Layout(rate).aboveOf(play, kButtonGap).rightOf(R, 0).getPosition();
        engine::Vec2 target =
            Layout(rate).alignRightSideWith(R, kButtonGap).aboveOf(play, kButtonGap).getPosition();
        slideIn(rate, start, target, delay);
        delay += kSlideDelayStep;
    }

    ScaleImageMenuItem* like = ScaleImageMenuItem::create("like.png", this, &MainMenu::onLike);
    like->setTag(kLikeTag);
    {
        engine::Vec2 start = Layout(like).alignTopWith(rate, 0).leftOf(R, 100).getPosition();
        // Setting the start first gives the next Layout the right height to begin from. The target
        // then changes only the horizontal place, and the slide stays level; the leaderboard
        // button and the panel (vertically) rely on the same step.
        like->setPosition(start);
        engine::Vec2 target = Layout(like).alignLeftSideWith(R, kButtonGap).getPosition();
        slideIn(like, start, target, delay);
        delay += kSlideDelayStep;
    }
    // Made only while the like prize is still open; otherwise the pointer stays null.
    if (!player->getAppLiked()) likePrizeBadge_ = addPrizeBadge(like, player->getPrizeForLike(), false);

    shopItem_ = ScaleImageMenuItem::create("shop-button.png", this, &MainMenu::onShop);
    shopItem_->setTag(kShopTag);
    {
        engine::Vec2 start =
            Layout(shopItem_).leftOf(R, kButtonGap).belowOf(play, kButtonGap).getPosition();
        engine::Vec2 target =
            Layout(shopItem_).alignLeftSideWith(R, 0).belowOf(play, kButtonGap).getPosition();
        slideIn(shopItem_, start, target, delay);
        delay += kSlideDelayStep;
    }
    ShopBadge::createWithShopButton(shopItem_);

    // Without a best score the leaderboard button is not built and leaderboardItem_ stays null,
    // which getLeaderboardItem passes on to its callers.
    if (player->getBestScore() > 0) {
        leaderboardItem_ = ScaleImageMenuItem::create("leaderboard-button.png", this,
                                                      [this](engine::Ref*) { onLeaderboard(); });
        leaderboardItem_->setTag(kLeaderboardTag);
        engine::Vec2 start = Layout(leaderboardItem_)
                                 .rightOf(R, kButtonGap)
                                 .alignBottomWith(shopItem_, 0)
                                 .getPosition();
        leaderboardItem_->setPosition(start);
        engine::Vec2 target = Layout(leaderboardItem_).alignRightSideWith(R, 0).getPosition();
        slideIn(leaderboardItem_, start, target, delay);
        delay += kSlideDelayStep;
    }

    // Both conditions are needed: the player has yet to see the tutorial, and the split test has
    // not switched it off with a 0.
    bool tutorial = player->showMainMenuTutorial() &&
                    SplitTestPropertiesLoader::sharedLoader()->getInt("ShowShopTutorial", 1) != 0;

    // During the tutorial the panel is left out, so facebookPanel_ and notifyPrizeBadge_ both stay
    // null.
    if (!tutorial) {
        facebookPanel_ = FacebookPanelNode::create();
        if (facebookPanel_) {
            facebookPanel_->setDelegate(this);
            addChild(facebookPanel_, kFacebookPanelZ);
            engine::Vec2 start = Layout(facebookPanel_)
                                     .belowOf(R, kPanelStartBelow)
                                     .horizontalCenterOf(R, 0)
                                     .getPosition();
            facebookPanel_->setPosition(start);
            engine::Vec2 target =
                Layout(facebookPanel_).alignBottomWith(R, kPanelBottomMargin).getPosition();
            // Slides with the last button's delay, not after it.
            slideIn(facebookPanel_, start, target, delay);
            if (!player->getFriendsNotified())
                notifyPrizeBadge_ =
                    addPrizeBadge(facebookPanel_, player->getPrizeForNotify(), true);
        }
    }

    engine::Menu* menu = engine::Menu::createWithItems({play, rate, like, leaderboardItem_});
    // The items were placed in screen coordinates, so their menu has to sit at the origin or they
    // would all be shifted.
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu, kMenuZ);
    // The z order applies to a whole menu, so Shop needs one of its own to rise above the dimming
    // layer while the other buttons stay beneath it.
    engine::Menu* shopMenu = engine::Menu::createWithItem(shopItem_);
    shopMenu->setPosition(engine::Vec2(0, 0));
    addChild(shopMenu, kShopMenuZ);
    soundSwitches_ = SoundSwitches::create();
    if (soundSwitches_) addChild(soundSwitches_, kMenuZ);

    // Must exist before refreshSocial below, which may announce gifts through it at once.
    dialogs_ = Dialogs::create();
    addChild(dialogs_, kDialogsZ);
    setKeypadEnabled(true);

    if (tutorial) {
        // Set before refreshSocial runs, so that gifts wait until a menu without the tutorial is
        // built.
        tutorialRunning_ = true;
        initTutorial();
    }
    refreshSocial();
    return true;
}

// Needs shopItem_ to be built and parked at its start already, because the hand is placed from it.
void MainMenu::initTutorial() {
    const engine::Rect R = Layout::visibleRect();
    engine::Director* director = engine::Director::getInstance();

    engine::Sprite* hand = spriteOrEmpty("hand.png");
    // Measured from where the shop button starts its slide, the margin of
    // one button width puts the hand just right of where the button lands.
    engine::Vec2 target = Layout(hand)
                              .rightOf(shopItem_, shopItem_->getContentSize().width)
                              .verticalCenterOf(shopItem_, -(hand->getContentSize().height / 2))
                              .getPosition();
    hand->setPosition(target);
    // The hand is first put at its target so that this Layout keeps the target's height and
    // changes only the horizontal place, just off the right side. The slide is therefore level.
    hand->setPosition(Layout(hand).rightOf(R, 0).getPosition());
    hand->runAction(engine::Sequence::create({
        engine::DelayTime::create(kTutorialDelay),
        engine::EaseBackOut::create(engine::MoveTo::create(kHandSlideSeconds, target)),
        engine::Repeat::create(engine::Sequence::create({
                                   engine::EaseSineOut::create(engine::MoveBy::create(
                                       kHandNudgeSeconds, engine::Vec2(kHandNudge, 0))),
                                   engine::EaseSineOut::create(engine::MoveBy::create(
                                       kHandNudgeSeconds, engine::Vec2(-kHandNudge, 0))),
                               }),
                               kHandNudges),
    }));
    addChild(hand, kHandZ);

    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), director->getVisibleSize().width,
                                   director->getVisibleSize().height);
    dim->setOpacity(0);
    dim->setPosition(director->getVisibleOrigin());
    addChild(dim, kTutorialDimZ);
    // Opacity 168 of 255 leaves the screen about two thirds dark, reached 2.5 s after the start:
    // 1.5 s of waiting and 1 s of fading.
    dim->runAction(engine::Sequence::create({
        engine::DelayTime::create(kTutorialDelay),
        engine::FadeTo::create(kDimFadeSeconds, kTutorialDimOpacity),
    }));

    tutorialDialog_ = YesNoDialog::create();
    addChild(tutorialDialog_, kDialogsZ);
    tutorialDialog_->setStyle(YesNoDialog::kStyleOk);
    tutorialDialog_->setPrize(Player::sharedPlayer()->getStartCoins());
    tutorialDialog_->setLabel(LocalizedString("Here are some coins to spend in the shop"));
    // The delayed call holds a bare pointer, so the dialog has to remain a child of this layer
    // until the wait is over.
    YesNoDialog* dialog = tutorialDialog_;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kTutorialDelay),
        engine::CallFunc::create([dialog] { dialog->show(); }),
    }));
}

void MainMenu::onUserClickedWrongInTutorial() {
    // Null outside the tutorial. A message still on screen is left alone, so its text does not
    // change while the player reads it.
    if (!tutorialDialog_ || tutorialDialog_->isDialogShown()) return;
    tutorialDialog_->setLabel(LocalizedString("Touch the shop button to spend the coins"));
    tutorialDialog_->hidePrize();
    tutorialDialog_->show();
}

// Not a pure test: it may open the hint dialog. Handlers call it first and return on true, before
// doing any work of their own. onShop reads the flag directly instead, since its tap is the one
// the tutorial waits for.
bool MainMenu::redirectedByTutorial() {
    // Every button handler but the leaderboard's goes through this check.
    if (!tutorialRunning_) return false;
    onUserClickedWrongInTutorial();
    return true;
}

void MainMenu::onPlay(engine::Ref*) {
    if (redirectedByTutorial()) return;
    // This is the game's own Director, which switches screens, not engine::Director.
    Director::sharedDirector()->onPlay();
}

void MainMenu::onShareHighscore(engine::Ref*) {
    if (redirectedByTutorial()) return;
    dialogs_->shareScore(Player::sharedPlayer()->getBestScore());
}

void MainMenu::onRate(engine::Ref*) {
    if (redirectedByTutorial()) return;
    dialogs_->rateApp();
}

void MainMenu::onLike(engine::Ref*) {
    if (redirectedByTutorial()) return;
    dialogs_->likeApp();
}

void MainMenu::onShop(engine::Ref*) {
    if (tutorialRunning_) {
        Player* player = Player::sharedPlayer();
        // The flag is set and saved before the screen changes, so the tutorial does not come back
        // on the next start. tutorialRunning_ itself is not cleared: this menu object stays in
        // tutorial mode.
        player->setShownMainMenuTutorial(true);
        player->save();
        Analitics::sharedAnalitics()->onMainMenuTutorialOver();
        Director::sharedDirector()->onShopFromTutorial();
        return;
    }
    Director::sharedDirector()->onShop();
}

void MainMenu::onLeaderboard() {
    KvScoreloop::sharedScoreloop()->showLeaderboardWithBestScore(
        Player::sharedPlayer()->getBestScore(), 0);
    Analitics::sharedAnalitics()->onLeaderboard();
}

void MainMenu::onHelpFriends() {
    if (redirectedByTutorial()) return;
    dialogs_->showHelpFriends();
}

// Works during the tutorial too, as it does not ask redirectedByTutorial. It depends on the keypad
// being enabled in init.
void MainMenu::keyBackClicked() {
    SupportMenu::showExit();
}

// The badges are hidden, not removed, so the pointers remain usable and a repeated event changes
// nothing.
void MainMenu::onNotification(const KvNotificationEvent& event) {
    if (event.getType() == kNotificationLikePrize && likePrizeBadge_)
        likePrizeBadge_->setVisible(false);
    if (event.getType() == kNotificationFriendsNotifiedPrize && notifyPrizeBadge_)
        notifyPrizeBadge_->setVisible(false);
}

void MainMenu::onMessagesChanged() {
    refreshSocial();
}

// With three active gifts the player is credited with 3, the messages are made inactive and the
// dialog lists them. The next call finds none active and returns, so no gift counts twice.
void MainMenu::refreshSocial() {
    if (tutorialRunning_) return;
    Social* social = Social::sharedSocial();
    std::vector<dao::SocialMessage*> gifts;
    social->fillVectorWithActiveMessagesOfType(gifts, Social::kMessageGift);
    if (gifts.empty()) return;
    Player::sharedPlayer()->onFriendsHelped(static_cast<int>(gifts.size()));
    // The messages stay stored (inactive), so the pointers stay valid.
    std::vector<dao::SocialMessage*> credited = gifts;
    // Without this step the same gifts would be credited again at the next message change. The
    // copy above keeps the list for the dialog, whatever happens to this vector.
    social->makeMessagesInactive(gifts);
    dialogs_->showGrantedSmileys(credited);
}

// Both registrations hand out this object's address, so each needs its matching removal in onExit.
void MainMenu::onEnter() {
    BallScreenBase::onEnter();
    KvNotificationCenter::sharedCenter()->addListener(this);
    Social::sharedSocial()->addDelegate(this);
}

void MainMenu::onExit() {
    // Undone before the base class leaves the stage, in the reverse of onEnter, so no event
    // reaches a menu that is already leaving.
    KvNotificationCenter::sharedCenter()->removeListener(this);
    Social::sharedSocial()->removeDelegate(this);
    BallScreenBase::onExit();
}
