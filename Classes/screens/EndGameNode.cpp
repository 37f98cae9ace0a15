/*
 * Slides the results of a finished game onto the screen along one timeline of seconds, `t`. `init`
 * builds every node hidden or beyond the screen's edge. `showWithGameState` then fills in the
 * figures and hands each node a sequence that first waits for its own moment, so the whole show is
 * scheduled in one call and `t` must grow in the order things appear. The last sequence reports
 * the end to the delegate. The feature bar and the `Dialogs` child share `featureIndex_` and
 * `unlockedNow_`, which decide what a tap on the bar does and which feature a dialog names.
 */
#include "Classes/screens/EndGameNode.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Classes/Director.h"
#include "Classes/GameAudio.h"
#include "Classes/GameState.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/EndGameDelegate.h"
#include "Classes/screens/GameScreenUI.h"
#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/UnlockFeatureNode.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "Classes/screens/nodes/ShopBadge.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/LabelBMFont.h"
#include "engine/menu/Menu.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"
#include "libs/localized-strings/LocalizedString.h"

using engine::DelayTime;
using engine::EaseBackOut;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

namespace {

constexpr const char* kPanelFont = "marker-felt-36.fnt";
constexpr const char* kHighscoreFont = "marker-felt-32.fnt";
// The coins won are in the captions' figures, so they share the caption's
// bottom (the smaller figures sat 5 points up to look centred).
constexpr float kCoinCountBottomMargin = 0.f;
constexpr float kButtonsBelowCoins = 10.f;
// The score value sits this far right of the middle, beside its caption.
constexpr float kValueGap = 10.f;
// A caption or value longer than its half of the screen (a long language)
// shrinks to keep this much room from the screen's side.
constexpr float kSideMargin = 10.f;
// The coin counter's ticks while its row slides in.
constexpr int kMaxCoinTicks = 9;
// With nine ticks the last falls 0.05 + 8 * 0.05 = 0.45 s after the row starts, just inside its
// 0.5 s slide. Raising the cap or the spacing makes the ticks outlast the slide.
constexpr float kFirstTickSeconds = 0.05f;
constexpr float kTickSeconds = 0.05f;
constexpr float kUnlockItemTopMargin = 60.f;
constexpr float kDesignHeight = 480.f;
constexpr int kUnlockItemAboveScore = 26;
constexpr float kShopSideMargin = 20.f;
constexpr float kShopHighscoreMargin = 5.f;
constexpr float kShareRightMargin = 5.f;
// Highscore effects begin this long after the rows, and the panel waits this
// long after they begin before it ends.
constexpr float kHighscorePause = 0.5f;
constexpr float kHighscoreEffectsSeconds = 1.5f;
constexpr int kHighscoreLabelAboveScore = 30;
constexpr float kScoreRaise = 5.f;
constexpr float kScorePopScale = 2.5f;
constexpr float kScorePopSeconds = 0.01f;
constexpr float kScoreSettleScale = 1.5f;
constexpr float kScoreSettleSeconds = 2.f;
constexpr float kCupBelowLabel = 5.f;
constexpr float kRaysScale = 0.5f;
constexpr float kRaysPulseScale = 0.8f;
constexpr float kRaysTurnSeconds = 2.f;
constexpr float kRaysTurnDegrees = 180.f;
// A sequence is built from finite actions, so endless motion is a large count: 10000 turns of 2 s
// last about five and a half hours.
constexpr unsigned int kEndlessRepeats = 10000;
constexpr float kUnlockedItemScale = 2.f;

}  // namespace

// Sets the heights of the rows and the buttons, mostly by hanging each node below the one before
// it, so a node must be placed before the next is laid out against it. The sideways places of the
// rows are only provisional, as `showWithGameState` moves them out to the edges first.
bool EndGameNode::init() {
    if (!Layer::init()) return false;
    engine::Rect R = Layout::visibleRect();

    sunRays_ = spriteOrEmpty("sun-rays.png");
    addChild(sunRays_);
    sunRays_->setVisible(false);

    scoreCaption_ = bitmapLabel(LocalizedString("Score:"), kPanelFont);
    Layout(scoreCaption_)
        .verticalCenterOf(R, scoreCaption_->getContentSize().height / 2)
        .horizontalCenterOf(R, 0)
        .setPosition();
    addChild(scoreCaption_);
    scoreValue_ = bitmapLabel("0", kPanelFont);
    scoreValue_->setPosition(scoreCaption_->getPosition());
    addChild(scoreValue_);

    bestKickCaption_ = bitmapLabel(LocalizedString("Best Kick:"), kPanelFont);
    Layout(bestKickCaption_)
        .verticalCenterOf(R, bestKickCaption_->getContentSize().height / 2)
        .belowOf(scoreCaption_, 0)
        .setPosition();
    addChild(bestKickCaption_);
    bestKickValue_ = bitmapLabel("0m", kPanelFont);
    bestKickValue_->setPosition(bestKickCaption_->getPosition());
    addChild(bestKickValue_);

    coinsCaption_ = bitmapLabel(LocalizedString("Coins:"), kPanelFont);
    Layout(coinsCaption_).belowOf(bestKickValue_, 0).setPosition();
    addChild(coinsCaption_);

    // The coins won in the same size of figures as the captions.
    coinCount_ = CoinCount::create(kCoinCountMedium, Player::sharedPlayer()->getCoins(), "");
    coinCount_->setAnchorPoint(Vec2(0, 0.5f));
    Layout(coinCount_).alignBottomWith(coinsCaption_, kCoinCountBottomMargin).setPosition();
    addChild(coinCount_);

    cup_ = spriteOrEmpty("cup.png");
    cup_->setVisible(false);
    addChild(cup_);

    newHighscore_ = bitmapLabel(LocalizedString("New Highscore"), kHighscoreFont);
    addChild(newHighscore_);
    Layout(newHighscore_).belowOf(coinsCaption_, 0).setPosition();
    newHighscore_->setVisible(false);

    // Waits beyond the right edge, and only a new highscore brings it in. Its height, below the
    // coins, is final here.
    shareItem_ = ScaleImageMenuItem::create("share-highscore-button-small.png", this,
                                            &EndGameNode::onHighscoreButton);
    Layout(shareItem_).rightOf(R, 0).belowOf(coinCount_, kButtonsBelowCoins).setPosition();

    // Also starts off the right edge, and stays there when the player can afford nothing.
    shopItem_ = ScaleImageMenuItem::create("shop-button.png", this, &EndGameNode::onShop);
    Layout(shopItem_).rightOf(R, 0).belowOf(shareItem_, 0).setPosition();
    shopBadge_ = ShopBadge::createWithShopButton(shopItem_);

    unlockNode_ = UnlockFeatureNode::create(Player::sharedPlayer()->getFeatureUnlockIndex());
    // `unlockItem_` is made only when `unlockNode_` exists, so a test of the item alone also
    // covers the node.
    if (unlockNode_) {
        unlockItem_ = ScaleImageMenuItem::create(unlockNode_, this, &EndGameNode::onFriendUnlock);
        if (unlockItem_) unlockItem_->setVisible(false);
    }

    // With the menu at the origin its items use the same coordinates as the panel's labels, which
    // lets them be laid out against one another.
    engine::Menu* menu = engine::Menu::createWithItems({shareItem_, shopItem_, unlockItem_});
    menu->setPosition(Vec2(0, 0));
    addChild(menu);

    dialogs_ = Dialogs::create();
    dialogs_->setDelegate(this);
    // A prize paid while the panel shows pops up over the buttons, not over
    // the score in the middle of the screen.
    dialogs_->setPrizeRow(shareItem_);
    addChild(dialogs_);

    setVisible(false);
    return true;
}

// Call it once per panel: it neither stops running actions nor brings back what a highscore faded
// out. With a null `state` the panel stays hidden and no `onGameEnded` follows. An ordinary game
// ends at 1.8 s, a highscore at 3.8 s, and a game played for a feature adds 1 s to either.
void EndGameNode::showWithGameState(GameState* state, engine::Node* worldNode) {
    if (!state) return;
    engine::Rect R = Layout::visibleRect();
    float t = 0.f;

    setVisible(true);
    score_ = state->getScore();
    scoreValue_->setString(formatScore(score_));
    char meters[32];
    std::snprintf(meters, sizeof meters, "%d m", state->getHighestKick());
    bestKickValue_->setString(meters);

    bool playingForFeature = state->getPlayingForFeatureUnlock();
    // Set before any animation starts, since `onFriendUnlock` reads it to refuse offering a
    // feature that this game has just won.
    unlockedNow_ = playingForFeature && state->getFeatureUnlocked();
    // Holds the rows back while the bar slides in (0.5 s) and fills (0.5 s).
    if (playingForFeature) t = kFeatureBarSeconds;

    // Replaces the player's total, which `init` put in, by what this game earned.
    coinCount_->setCoinCount(state->getCoinsWon());

    // The rows slide in one after another: captions from the left, values
    // from the right, meeting in the middle.
    engine::Node* rows[][2] = {{scoreCaption_, scoreValue_},
                               {bestKickCaption_, bestKickValue_},
                               {coinsCaption_, coinCount_}};
    // Each turn adds 0.1 s before the slide and 0.5 s for it, so the rows start at 0.1, 0.7 and
    // 1.3 s and `t` leaves the loop at 1.8 s.
    for (auto& row : rows) {
        engine::Node* caption = row[0];
        engine::Node* value = row[1];
        Layout(caption).leftOf(R, 0).setPosition();
        Layout(value).rightOf(R, 0).setPosition();
        t += kRowStepSeconds;
        // Each half of the screen holds its text: the caption ends at the
        // middle, the value starts just right of it.
        const engine::Rect leftHalf(R.origin.x + kSideMargin, R.origin.y, R.size.width / 2 - kSideMargin, R.size.height);
        // On a screen 320 wide starting at 0 the caption may fill 10 to 160 and the value 170 to
        // 310.
        const engine::Rect rightHalf(R.getMidX() + kValueGap, R.origin.y, R.size.width / 2 - kValueGap - kSideMargin,
                                     R.size.height);
        // The scales must be set before the targets are worked out, because the targets use the
        // scaled widths. A caption 100 wide at scale 0.8 is centred 40 left of the middle, so it
        // ends exactly there.
        caption->setScale(Layout::fitScale(caption, leftHalf, 0));
        value->setScale(Layout::fitScale(value, rightHalf, 0));
        Vec2 captionTarget =
            Layout(caption)
                .horizontalCenterOf(R, -(caption->getContentSize().width * caption->getScaleX() / 2))
                .getPosition();
        caption->runAction(Sequence::create(
            {DelayTime::create(t), engine::EaseExponentialOut::create(MoveTo::create(kMoveSeconds, captionTarget))}));
        Vec2 valueTarget =
            Layout(value)
                .horizontalCenterOf(R, value->getContentSize().width * value->getScaleX() / 2 + kValueGap)
                .getPosition();
        value->runAction(
            Sequence::create({DelayTime::create(t), EaseBackOut::create(MoveTo::create(kMoveSeconds, valueTarget))}));
        t += kMoveSeconds;
    }
    // `t` is now the end of the last slide, so taking one slide off gives the moment the coins row
    // starts.
    tickCoins(t - kMoveSeconds, state->getCoinsWon());

    int buyable = BallInventory::sharedInventory()->getNumberOfBuyableTypesWithCoins(state->getCoinsAtEnd());
    bool highscore = state->isHighscore();

    if (playingForFeature && unlockItem_) {
        unlockItem_->setVisible(true);
        if (highscore) {
            // On a screen lower than the design (a tablet) the bar keeps its
            // distance from the middle instead, clear of the New Highscore text.
            const float lostHeight = std::max(0.f, kDesignHeight - R.size.height);
            // For example, a visible height of 450 loses 30 points, so the margin shrinks from 60
            // to 30. It never goes below 0.
            Layout(unlockItem_).alignTopWith(R, std::max(0.f, kUnlockItemTopMargin - lostHeight)).setPosition();
        } else {
            Layout(unlockItem_).aboveOf(scoreCaption_, kUnlockItemAboveScore).setPosition();
        }
        // Changes only the sideways place, beyond the left edge, after the height was chosen
        // above.
        Layout(unlockItem_).leftOf(R, 0).setPosition();
        if (unlockedNow_) unlockNode_->hideUnlock();
        // Any index other than 0 counts as feature 1.
        featureIndex_ = state->getFeatureUnlockIndexAtStart() ? 1 : 0;
        unlockFractionAtEnd_ = state->getFeatureUnlockPercentAtEnd();
        // Shows the progress from before the game, so that `fillFeature` has a stretch to animate
        // up to `unlockFractionAtEnd_`.
        unlockNode_->setFill(state->getFeatureUnlockPercentAtStart());

        Vec2 target = Layout(unlockItem_).horizontalCenterOf(R, 0).getPosition();
        auto* slideIn = EaseBackOut::create(MoveTo::create(kMoveSeconds, target));
        auto* fill = engine::CallFunc::create([this] { fillFeature(); });
        if (state->getFeatureUnlocked()) {
            // `fill` returns at once while the bar goes on growing, so the extra 0.5 s wait lets
            // it finish. At 1 s the dialog opens while the bar swells and fades.
            unlockItem_->runAction(Sequence::create({
                DelayTime::create(0), slideIn, fill, DelayTime::create(kMoveSeconds),
                engine::Spawn::create({engine::CallFunc::create([this] { showUnlockedDialog(); }),
                                       engine::FadeOut::create(kMoveSeconds),
                                       engine::ScaleTo::create(kMoveSeconds, kUnlockedItemScale)}),
            }));
        } else {
            unlockItem_->runAction(Sequence::create({DelayTime::create(0), slideIn, fill}));
        }
    }

    if (buyable > 0) {
        shopBadge_->updateWithCount(buyable);
        Vec2 target;
        float extraDelay = 0.f;
        // For a highscore the shop comes from the left and stops at that side, because the share
        // button takes the right side at the same height. Otherwise it comes from the right to the
        // middle. `t` doesn't include the highscore pause yet, so the delay adds it here to start
        // both buttons together.
        if (highscore) {
            Layout(shopItem_).belowOf(coinCount_, kButtonsBelowCoins).leftOf(R, kShopSideMargin).setPosition();
            target = Layout(shopItem_).alignLeftSideWith(R, kShopHighscoreMargin).getPosition();
            extraDelay = kHighscorePause;
        } else {
            Layout(shopItem_).belowOf(coinCount_, kButtonsBelowCoins).rightOf(R, kShopSideMargin).setPosition();
            target = Layout(shopItem_).horizontalCenterOf(R, 0).getPosition();
        }
        shopItem_->runAction(Sequence::create(
            {DelayTime::create(t + extraDelay), EaseBackOut::create(MoveTo::create(kMoveSeconds, target))}));
    }

    if (highscore) {
        // From here `t` is the common start of all highscore effects, half a second after the last
        // row has settled. The score's second move therefore can't overlap its slide in.
        t += kHighscorePause;

        newHighscore_->setVisible(true);
        newHighscore_->setOpacity(0);
        newHighscore_->setRotation(0);
        // Between the feature bar's Unlock Now! sticker and its mirror on the left.
        const float sticker = unlockNode_ ? unlockNode_->getUnlockNowBadge()->getContentSize().width : 0.f;
        // The inset is taken from both sides to keep the text centred. A sticker 60 wide gives an
        // inset of 80, leaving 160 of a 320 wide screen.
        const float inset = sticker + 2 * kSideMargin;
        const engine::Rect middle(R.origin.x + inset, R.origin.y, R.size.width - 2 * inset, R.size.height);
        newHighscore_->setScale(Layout::fitScale(newHighscore_, middle, 0));
        Layout(newHighscore_).aboveOf(scoreValue_, kHighscoreLabelAboveScore).horizontalCenterOf(R, 0).setPosition();
        newHighscore_->runAction(Sequence::create({DelayTime::create(t), engine::FadeTo::create(kMoveSeconds, 255)}));

        // The score moves right by half the cup's width, so that cup and score together sit in the
        // middle.
        Vec2 scoreTarget = Layout(scoreValue_).horizontalCenterOf(R, cup_->getContentSize().width * 0.5f).getPosition();
        scoreTarget.y += kScoreRaise;
        scoreCaption_->runAction(Sequence::create({DelayTime::create(t), engine::FadeTo::create(kMoveSeconds, 0)}));
        // The scales here are absolute and replace the fitted one: a near instant jump to 2.5,
        // then an elastic settling to 1.5. That takes 2.51 s after the move, so the score is still
        // settling when the delegate hears of the end.
        scoreValue_->runAction(Sequence::create({
            DelayTime::create(t),
            MoveTo::create(kMoveSeconds, scoreTarget),
            engine::ScaleTo::create(kScorePopSeconds, kScorePopScale),
            engine::EaseElasticOut::create(engine::ScaleTo::create(kScoreSettleSeconds, kScoreSettleScale)),
        }));

        cup_->setVisible(true);
        Layout(cup_).belowOf(newHighscore_, kCupBelowLabel).leftOf(R, 0).setPosition();
        // The cup ends left of the score as it is once enlarged.
        Vec2 cupTarget =
            Layout(cup_)
                .horizontalCenterOf(R, -(scoreValue_->getContentSize().width * kScoreSettleScale * 0.5f))
                .getPosition();
        // Say the score is 40 wide and the cup 50. The enlarged score is 60 wide and centred 25
        // right of the middle, so it begins at -5. The cup is centred at -30 and ends at -5, where
        // the two touch.
        cup_->runAction(Sequence::create({DelayTime::create(t), MoveTo::create(kMoveSeconds, cupTarget)}));

        sunRays_->setVisible(true);
        sunRays_->setColor(engine::Color3B(255, 255, 0));
        Layout(sunRays_).horizontalCenterOf(R, 0).verticalCenterOf(scoreValue_, 0).setPosition();
        sunRays_->setScale(0.f);
        // The pulse takes 1 s and the half turn 2 s. A spawn lasts as long as its longest part, so
        // the rays swell once, then rest for the second half of each turn.
        sunRays_->runAction(Sequence::create({
            DelayTime::create(t),
            engine::ScaleTo::create(kMoveSeconds, kRaysScale),
            engine::Repeat::create(
                engine::Spawn::create({
                    engine::RotateBy::create(kRaysTurnSeconds, kRaysTurnDegrees),
                    Sequence::create({engine::ScaleTo::create(kMoveSeconds, kRaysPulseScale),
                                      engine::ScaleTo::create(kMoveSeconds, kRaysScale)}),
                }),
                kEndlessRepeats),
        }));

        // The play field scrolls down endlessly behind the panel.
        if (worldNode) {
            // Runs on the play field itself, so stopping the panel's actions doesn't stop it. Each
            // second moves the field down by one screen height from where it is.
            worldNode->runAction(Sequence::create({
                DelayTime::create(t),
                engine::Repeat::create(engine::MoveBy::create(1.f, Vec2(0, -R.size.height)), kEndlessRepeats),
            }));
        }

        Vec2 shareTarget = Layout(shareItem_).alignRightSideWith(R, kShareRightMargin).getPosition();
        shareItem_->runAction(
            Sequence::create({DelayTime::create(t), EaseBackOut::create(MoveTo::create(kMoveSeconds, shareTarget))}));

        t += kHighscoreEffectsSeconds;
    }

    // Without a highscore this comes just as the shop button starts to slide in, not after it has
    // arrived.
    runAction(Sequence::create({DelayTime::create(t), engine::CallFunc::create([this] { onAnimationEnd(); })}));
}

void EndGameNode::onHighscoreButton(engine::Ref*) { dialogs_->shareScore(score_); }

void EndGameNode::onShop(engine::Ref*) { Director::sharedDirector()->onShop(); }

void EndGameNode::fillFeature() {
    if (unlockNode_) unlockNode_->animateFillTo(kMoveSeconds, unlockFractionAtEnd_);
}

void EndGameNode::showUnlockedDialog() { dialogs_->onFeatureUnlocked(featureIndex_); }

// The bar may have faded out but still be in the menu, hence the check.
void EndGameNode::onFriendUnlock(engine::Ref*) {
    if (!unlockedNow_) dialogs_->showBuyFeature(featureIndex_);
}

// Called by `dialogs_` through the delegate set in `init`. It gives a bought feature the same
// ending as one won in play: the dialog opens while the bar swells and fades. Without a bar the
// dialog opens alone.
void EndGameNode::onFeatureBought(int index) {
    featureIndex_ = index;
    // The bought feature is unlocked now: its faded bar no longer offers it.
    unlockedNow_ = true;
    if (!unlockItem_) {
        showUnlockedDialog();
        return;
    }
    unlockItem_->runAction(engine::Spawn::create({
        engine::CallFunc::create([this] { showUnlockedDialog(); }),
        engine::FadeOut::create(kMoveSeconds),
        engine::ScaleTo::create(kMoveSeconds, kUnlockedItemScale),
    }));
}

// The ticks run on the panel as one sequence and don't change the figure shown. Three coins give
// three ticks, and twenty give nine. Zero or fewer give none.
void EndGameNode::tickCoins(float start, int coinsWon) {
    // The coin counter ticks while its row slides in: one tick a coin, at
    // most one every 50 ms through the slide.
    int ticks = std::min(coinsWon, kMaxCoinTicks);
    if (ticks <= 0) return;
    std::vector<engine::FiniteTimeAction*> steps{DelayTime::create(start + kFirstTickSeconds)};
    for (int i = 0; i < ticks; ++i) {
        if (i) steps.push_back(DelayTime::create(kTickSeconds));
        steps.push_back(engine::CallFunc::create([] { GameAudio::sharedGameAudio()->coinTick(); }));
    }
    runAction(Sequence::create(steps));
}

void EndGameNode::onAnimationEnd() {
    if (delegate_) delegate_->onGameEnded();
}
