#include "Classes/screens/GameScreenUI.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/GameApp.h"
#include "Classes/screens/FillBar.h"
#include "Classes/screens/SafeNodes.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Formatting.h"
#include "libs/kvutil/Layout.h"
#include "libs/localized-strings/LocalizedString.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {
const char* const kScoreFont = "marker-felt-20.fnt";
// The score's text in the player's language, split around the score.
const char* const kScoreFormat = "Score: %s";
constexpr size_t kScoreTextRoom = 64;
// Room for the longest score and highest-kick texts, so that the kept
// buffers never grow during a game.
constexpr size_t kLabelTextCapacity = 64;
// The badges stand 10 points above the bottom edge, like the bar.
constexpr float kBottomMargin = 10.f;
constexpr float kBadgeSlideTime = 0.5f;
constexpr float kRocketBadgeStayTime = 1.0f;
constexpr float kLeaveScreenTime = 0.1f;
// The bar shakes between two angles drawn once, below this many degrees.
constexpr long kShakeAngleRange = 15;
constexpr float kShakeStepTime = 0.05f;
constexpr uint8_t kTintLowOpacity = 64;
constexpr uint8_t kTintHighOpacity = 128;
constexpr float kTintStepTime = 0.1f;
}  // namespace

std::string formatScore(int score) {
    return formatScoreWithSpace(score);
}

GameScreenUI::~GameScreenUI() {
    engine::releaseAndNull(shakeToA_);
    engine::releaseAndNull(shakeToB_);
    engine::releaseAndNull(shake_);
    engine::releaseAndNull(tintPulse_);
    engine::releaseAndNull(tintOut_);
}

Rect GameScreenUI::screenRect() const {
    return Rect(Vec2(0, 0), engine::Director::getInstance()->getVisibleSize());
}

bool GameScreenUI::init() {
    if (!Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    setPosition(director->getVisibleOrigin());
    Rect screen = screenRect();

    fadeVision_ = spriteOrEmpty("fade-vision.png");
    // The tint covers the whole screen, however tall: it is drawn for the
    // 2:3 design rectangle and stretched to the visible one where that is
    // larger. (Its picture is smaller than the rectangle: a smooth ramp
    // needs few pixels.)
    const engine::Size tint = fadeVision_->getContentSize();
    if (tint.width > 0 && tint.height > 0)
        fadeVision_->setScale(std::max(kDesignResolutionSize.width, screen.size.width) / tint.width,
                              std::max(kDesignResolutionSize.height, screen.size.height) / tint.height);
    Layout(fadeVision_).centerOfRect(screen).setPosition();
    fadeVision_->setOpacity(0);
    fadeVision_->setColor(engine::Color3B(255, 0, 0));
    addChild(fadeVision_);

    scoreText_.reserve(kLabelTextCapacity);
    highestKickText_.reserve(kLabelTextCapacity);
    const std::string scoreFormat = LocalizedFormat(kScoreFormat);
    const size_t at = scoreFormat.find("%s");
    scorePrefix_ = scoreFormat.substr(0, at);
    scoreSuffix_ = at == std::string::npos ? "" : scoreFormat.substr(at + 2);
    scoreLabel_ = bitmapLabel(scorePrefix_ + "0" + scoreSuffix_, kScoreFont);
    // Room for the longest score in any language, so a frame never grows it.
    scoreText_.reserve(kScoreTextRoom);
    addChild(scoreLabel_);
    placeScoreLabel();

    // The first text says "kick" in lower case; later texts say "Kick".
    highestKickLabel_ = bitmapLabel("Highest kick: 0 meters", kScoreFont);
    addChild(highestKickLabel_);
    highestKickLabel_->setVisible(false);
    placeHighestKickLabel();

    rocketBadge_ = spriteOrEmpty("rocket.png");
    Layout(rocketBadge_).alignBottomWith(screen, kBottomMargin).leftOf(screen, 0).setPosition();
    rocketBadge_->setVisible(false);
    addChild(rocketBadge_);

    clockBadge_ = spriteOrEmpty("clock.png");
    Layout(clockBadge_).alignBottomWith(screen, kBottomMargin).leftOf(screen, 0).setPosition();
    clockBadge_->setVisible(false);
    addChild(clockBadge_);

    fillBar_ = FillBar::create();
    Layout(fillBar_)
        .alignBottomWith(screen, kBottomMargin)
        .alignRightSideWith(screen, kBottomMargin)
        .setPosition();
    fillBar_->setFillPercent(0);
    addChild(fillBar_);

    // The bar shakes between two angles drawn anew on each show; the tint
    // pulses between two opacities and fades out when the effects stop.
    engine::assignRetained(shakeToA_, engine::RotateTo::create(kShakeStepTime, 0));
    engine::assignRetained(shakeToB_, engine::RotateTo::create(kShakeStepTime, 0));
    engine::assignRetained(shake_, engine::RepeatForever::create(engine::Sequence::create({shakeToA_, shakeToB_})));
    engine::assignRetained(tintPulse_, engine::RepeatForever::create(engine::Sequence::create(
                                           {engine::FadeTo::create(kTintStepTime, kTintLowOpacity),
                                            engine::FadeTo::create(kTintStepTime, kTintHighOpacity)})));
    engine::assignRetained(tintOut_, engine::FadeTo::create(kTintStepTime, 0));

    superKickBadge_ = spriteOrEmpty("super-kick-badge.png");
    Layout(superKickBadge_).centerOfRect(screen).alignBottomWith(screen, 0).setPosition();
    superKickBadge_->setVisible(false);
    addChild(superKickBadge_);
    return true;
}

void GameScreenUI::placeScoreLabel() {
    Size visible = engine::Director::getInstance()->getVisibleSize();
    Layout(scoreLabel_).onLeftSideOf(visible, margin_).belowTopOf(visible, margin_).setPosition();
}

void GameScreenUI::placeHighestKickLabel() {
    Layout(highestKickLabel_)
        .alignLeftSideWith(scoreLabel_, 0)
        .belowOf(scoreLabel_, margin_ / 2)
        .setPosition();
}

void GameScreenUI::setDistance(int score) {
    // Called every frame: the same score keeps its text and its place, and a
    // new one is written into a kept buffer (the digits fit the short-string
    // storage), so a frame makes no heap allocation here.
    if (score == shownScore_) return;
    shownScore_ = score;
    scoreText_.assign(scorePrefix_);
    scoreText_ += formatScore(score);
    scoreText_ += scoreSuffix_;
    scoreLabel_->setString(scoreText_);
    placeScoreLabel();
}

void GameScreenUI::setHighestKick(int meters) {
    if (meters == shownHighestKick_) return;
    shownHighestKick_ = meters;
    char text[64];
    std::snprintf(text, sizeof text, "Highest Kick: %d meters", meters);
    highestKickText_.assign(text);
    highestKickLabel_->setString(highestKickText_);
    placeHighestKickLabel();
}

void GameScreenUI::setMegaKickFillWithLimit(float charge, float limit) {
    fillBar_->setFillPercent(charge / limit * 100.f);
    if (charge >= limit)
        showSuperKickBadge();
    else
        hideSuperKickBadge();
}

void GameScreenUI::showSuperKickBadge() {
    if (superKickShown_) return;
    superKickBadge_->stopAllActions();
    superKickShown_ = true;

    // C remainders truncate: A in 0..14, B in -14..0 degrees.
    long a = lrand48() % kShakeAngleRange;
    long b = (-lrand48()) % kShakeAngleRange;
    // Forever: rotate to A over 0.05 s, rotate to B over 0.05 s.
    shakeToA_->setDestinationAngle(static_cast<float>(a));
    shakeToB_->setDestinationAngle(static_cast<float>(b));
    fillBar_->runAction(shake_);
    // Forever: fade to 64 over 0.1 s, fade to 128 over 0.1 s.
    fadeVision_->runAction(tintPulse_);
}

void GameScreenUI::hideSuperKickBadge() {
    if (!superKickShown_) return;
    superKickShown_ = false;
    fillBar_->setRotation(0);
    fillBar_->stopAllActions();
    fadeVision_->stopAllActions();
    fadeVision_->runAction(tintOut_);
}

Vec2 GameScreenUI::badgeShownPosition() const {
    return Layout(rocketBadge_).leftOf(fillBar_, 0).getPosition();
}

void GameScreenUI::showRocketKick() {
    rocketBadge_->setVisible(true);
    Vec2 target = badgeShownPosition();
    Vec2 exit = Layout(rocketBadge_).leftOf(screenRect(), 0).getPosition();
    rocketBadge_->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(engine::MoveTo::create(kBadgeSlideTime, target)),
         engine::DelayTime::create(kRocketBadgeStayTime),
         engine::EaseBackIn::create(engine::MoveTo::create(kBadgeSlideTime, exit))}));
}

void GameScreenUI::showBulletTime() {
    clockBadge_->setVisible(true);
    clockBadge_->runAction(
        engine::EaseSineOut::create(engine::MoveTo::create(kBadgeSlideTime, badgeShownPosition())));
}

void GameScreenUI::hideBulletTime() {
    // It stays visible, just outside the left edge.
    Vec2 exit = Layout(clockBadge_).leftOf(screenRect(), 0).getPosition();
    clockBadge_->runAction(
        engine::EaseBackIn::create(engine::MoveTo::create(kBadgeSlideTime, exit)));
}

void GameScreenUI::onGameDone() {
    hideSuperKickBadge();
    Rect screen = screenRect();
    fillBar_->runAction(engine::MoveTo::create(kLeaveScreenTime,
                                               Layout(fillBar_).belowOf(screen, 0).getPosition()));
    scoreLabel_->runAction(engine::MoveTo::create(
        kLeaveScreenTime, Layout(scoreLabel_).aboveOf(screen, 0).getPosition()));
}
