#include "platform/headless/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "Classes/play/Ball.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/TouchAnywhereMenu.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"

namespace skykick::headless {

namespace {

constexpr int kFingerId = 1;
// The swipe starts this far below the ball's expected bottom and ends this
// far above its top: well over the 53 points per frame that give the
// strongest kick.
constexpr float kStartBelow = 30.f;
constexpr float kEndAbove = 30.f;
// The kick must land below the red line: keep a small margin for the frame
// between the two samples.
constexpr float kRedLineMargin = 4.f;
// A ball that has not moved for this many frames rests (the first kick).
constexpr int kRestingFrames = 20;
constexpr float kStillDistance = 0.01f;
constexpr int kFramesBetweenSwipes = 3;
constexpr int kRetryAfterIgnoredSwipe = 20;
// "Touch to continue..." takes touches after 1 s; wait a little longer.
constexpr int kContinueWaitFrames = 75;
// Steering: the sideways kick that brings the ball back to the middle over
// about three seconds (a swipe of dx points gives dx / 2.4 m/s).
constexpr float kSteerPerPoint = 2.4f / 32.f / 3.f;
constexpr float kMaxSteer = 40.f;

// Through the input funnel, as a platform delivers a finger: a recording
// of the run then holds the bot's touches and replays without the bot.
void touch(engine::InputEvent::Kind kind, const engine::Vec2& p) {
    engine::deliverInput(engine::InputEvent::touch(kind, kFingerId, p), nullptr);
}

}  // namespace

void AutoplayBot::reset() {
    seen_ = false;
    stillFrames_ = 0;
    cooldown_ = 0;
    continueVisibleFrames_ = 0;
    continueTapped_ = false;
    if (fingerDown_) touchEnded(fingerAt_);
    phase_ = Phase::Idle;
}

void AutoplayBot::touchBegan(const engine::Vec2& p) {
    touch(engine::InputEvent::Kind::TouchBegan, p);
    fingerDown_ = true;
    fingerAt_ = p;
}

void AutoplayBot::touchMoved(const engine::Vec2& p) {
    touch(engine::InputEvent::Kind::TouchMoved, p);
    fingerAt_ = p;
}

void AutoplayBot::touchEnded(const engine::Vec2& p) {
    touch(engine::InputEvent::Kind::TouchEnded, p);
    fingerDown_ = false;
}

void AutoplayBot::beforeFrame(GameScreen* screen) {
    if (!screen) {
        reset();
        return;
    }
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();

    // After the game: tap anywhere once "Touch to continue..." has shown a while.
    TouchAnywhereMenu* more = screen->getTouchAnywhereMenu();
    if (more && more->isVisible()) {
        if (fingerDown_) touchEnded(fingerAt_);
        phase_ = Phase::Idle;
        if (++continueVisibleFrames_ < kContinueWaitFrames) return;
        // A dialog over the panel (a feature unlocked, a prize) owns the
        // screen and takes every touch: the Back key answers it (OK for a
        // one-button box). Then the tap, again while the panel stays.
        continueVisibleFrames_ = 0;
        if (engine::Director::getInstance()->getTouchDispatcher()->hasModal()) {
            engine::deliverInput(engine::InputEvent::of(engine::InputEvent::Kind::Back), nullptr);
            return;
        }
        engine::Vec2 middle = origin + engine::Vec2(visible.width / 2, visible.height / 2);
        touchBegan(middle);
        touchEnded(middle);
        if (!continueTapped_) ++continueTaps_;
        continueTapped_ = true;
        return;
    }

    Ball* ball = screen->getBall();
    engine::Node* world = screen->getWorldNode();
    if (!ball || !world) return;
    engine::Vec2 ballWorld = ball->getPosition();
    engine::Vec2 ballScreen = ballWorld + world->getPosition();
    float radius = ball->getContentSize().width / 2 * ball->getScale();
    float redLineY = screen->getKickLine() ? screen->getKickLine()->getPositionY() : visible.height;

    engine::Vec2 worldStep = seen_ ? ballWorld - lastBallWorld_ : engine::Vec2();
    engine::Vec2 screenStep = seen_ ? ballScreen - lastBallScreen_ : engine::Vec2();
    stillFrames_ = (seen_ && worldStep.length() < kStillDistance) ? stillFrames_ + 1 : 0;
    lastBallWorld_ = ballWorld;
    lastBallScreen_ = ballScreen;
    seen_ = true;

    switch (phase_) {
        case Phase::Began: {
            // Second sample: above the ball where it is now, slightly to the
            // side that steers it back to the middle.
            touchMoved(engine::Vec2(ballScreen.x + steer_.x / 2, ballScreen.y + radius + kEndAbove));
            phase_ = Phase::Moved;
            return;
        }
        case Phase::Moved:
            touchEnded(fingerAt_);
            phase_ = Phase::Idle;
            cooldown_ = kFramesBetweenSwipes;
            return;
        case Phase::Idle:
            break;
    }

    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    bool falling = worldStep.y < -kStillDistance;
    bool resting = stillFrames_ >= kRestingFrames;
    float nextY = ballWorld.y + worldStep.y;
    if (!(falling || resting) || nextY > redLineY - kRedLineMargin) return;

    float steer = std::clamp((origin.x + visible.width / 2 - ballScreen.x) * kSteerPerPoint * ball->getScale(),
                             -kMaxSteer, kMaxSteer);
    steer_ = engine::Vec2(steer, 0);
    engine::Vec2 expected = ballScreen + screenStep;
    touchBegan(engine::Vec2(expected.x - steer_.x / 2, expected.y - radius - kStartBelow));
    phase_ = Phase::Began;
    ++swipes_;
    // A resting ball that does not move after a swipe (the tutorial holds the
    // stage) is tried again a little later.
    if (resting) stillFrames_ = kRestingFrames - kRetryAfterIgnoredSwipe;
}

}  // namespace skykick::headless
