/*
 * Turns the samples of one finger into kicks and draws its trail. Touch callbacks and the frame
 * update both lead to the same hit test, which works in screen points and passes a velocity to the
 * delegate. A kick locks further kicks until the cooldown ends or the finger changes. The update
 * also keeps the clock used to time swipes and trims old trail points.
 */
#include "Classes/play/Control.h"

#include <algorithm>

#include "Classes/play/Ball.h"
#include "Classes/play/ControlDelegate.h"
#include "Classes/play/KickMath.h"
#include "Classes/play/UpgradeValues.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"
#include "Classes/screens/GameScreen.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "libs/kvdraw/KvCRSpline.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/SlashLine.h"

namespace {
constexpr float kKickCooldown = 0.5f;    // s
constexpr double kTrailLifetime = 0.2;   // s of the swipe that stay visible
constexpr float kTrailWidth = 24.f;      // points
constexpr int kTouchPriority = 0;
}  // namespace

SlashLine* createLine() {
    SlashLine* line = SlashLine::create();
    line->setSmoother(KvCRSpline::create());
    line->setLineDynamics(nullptr);
    line->setWidth(kTrailWidth);
    line->setColor(engine::Color4B(255, 255, 255, 255));
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    line->setEndpointTexture(textures->addImage("line-endpoint.png"));
    line->setBrushTexture(textures->addImage("line.png"));
    return line;
}

Control::~Control() {
    // The drawing is the screen's child; only the dispatcher must forget us.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

bool Control::initWithScreen(GameScreen* screen) {
    if (!Node::init()) return false;
    setPosition(engine::Vec2(0, 0));
    ignoreAnchorPointForPosition(true);
    screen_ = screen;
    drawing_ = KvDrawing::create();
    drawing_->setAnchorPoint(engine::Vec2(0, 0));
    drawing_->setPosition(engine::Vec2(0, 0));
    // On the screen, not on the control: trails are drawn in screen space.
    screen->addChild(drawing_);
    scheduleUpdate();
    return true;
}

void Control::onEnter() {
    Node::onEnter();
    // Registration follows the node's time on stage: entering adds the control to the dispatcher
    // and leaving removes it.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void Control::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Node::onExit();
}

bool Control::touchBegan(engine::Touch* touch) {
    if (touching_) return false;  // one finger at a time
    if (screen_->isPaused()) return false;
    finger_ = touch;
    engine::Vec2 p = touch->getLocation();
    currentTrail_ = createLine();
    drawing_->addElement(currentTrail_);
    currentTrail_->addPoint(p, drawing_->getTime());
    // A new finger starts unlocked, so lifting and tapping again can kick before the 0.5 s of the
    // previous kick have passed.
    kickLocked_ = false;
    onTouch(p, nullptr);
    touching_ = true;
    lastTouchLocation_ = p;
    lastTouchTime_ = clock_;
    return true;
}

void Control::touchMoved(engine::Touch* touch) {
    // Only the finger that began the trail; one let go of when the game
    // paused does nothing more until it lifts.
    if (touch != finger_) return;
    if (screen_->isPaused()) {
        endTouch();
        return;
    }
    engine::Vec2 p = touch->getLocation();
    engine::Vec2 q = touch->getPreviousLocation();
    if (currentTrail_) currentTrail_->addPoint(p, drawing_->getTime());
    // The hit test must run before the last touch time is updated, because it measures the swipe's
    // duration from the previous sample; updated first, the duration would be zero.
    onTouch(p, &q);
    touching_ = true;
    lastTouchLocation_ = p;
    lastTouchTime_ = clock_;
}

void Control::touchEnded(engine::Touch* touch) {
    if (touch == finger_) endTouch();
}

void Control::touchCancelled(engine::Touch* touch) {
    if (touch == finger_) endTouch();
}

void Control::endTouch() {
    finger_ = nullptr;
    // The trail pointer is dropped together with the drawing's elements, so the next update does
    // not touch a line that the drawing has let go.
    currentTrail_ = nullptr;
    drawing_->clear();
    touching_ = false;
    kickLocked_ = false;
}

void Control::update(float dt) {
    clock_ += dt;
    kickCooldown_ = std::max(0.f, kickCooldown_ - dt);
    // Lets a finger that stays down kick again once 0.5 s have run out, about 30 frames at 60 per
    // second.
    if (kickLocked_ && kickCooldown_ <= 0.f) kickLocked_ = false;
    // A paused game lets go of the finger: held down, it must not kick.
    if (touching_ && screen_->isPaused()) endTouch();
    // A finger held still kicks the ball when the ball falls onto it.
    if (touching_) onTouch(lastTouchLocation_, nullptr);
    if (currentTrail_) {
        currentTrail_->setUsesRedLine(true);
        // The kick line lives in the world node while the trail is in screen space, so the world's
        // offset is added.
        engine::Vec2 redLine = screen_->getKickLine()->getPosition() + screen_->getWorldNode()->getPosition();
        currentTrail_->setRedLinePos(redLine);
        // Points were stamped with the drawing's own time, so the limit uses it too: at 3.0 s,
        // points from before 2.8 s go.
        currentTrail_->removeBeforeTime(static_cast<float>(static_cast<double>(drawing_->getTime()) - kTrailLifetime));
    }
}

void Control::onTouch(const engine::Vec2& p, const engine::Vec2* q) {
    if (kickLocked_) return;
    Ball* ball = screen_->getBall();
    float r = ball->getContentSize().width / 2 * ball->getScale();
    // The ball's position is relative to the scrolling world node. A ball at height 900 with the
    // node at -400 is at 500 on the screen, where the finger is measured.
    engine::Vec2 c = ball->getPosition() + screen_->getWorldNode()->getPosition();
    // A miss leaves the lock open, so the following samples are still tested.
    if (!kick::hitsBall(c, r, p, q)) return;

    float b = upgrades::bounce();
    float k = upgrades::kickFactor();
    // A sample with a predecessor is a swipe and uses its duration, the upgrades and the ball's
    // vertical speed. A first touch or a resting finger has no predecessor and counts as a tap,
    // judged by where it lies relative to the ball.
    engine::Vec2 v = q ? kick::swipeVelocity(p, *q, clock_ - lastTouchTime_, k, b,
                                              ball->getBody()->GetLinearVelocity().y)
                       : kick::tapVelocity(c, p);
    // Just the sideways part is converted here; the vertical part goes to the delegate as the kick
    // functions returned it.
    v.x = kick::sidewaysToMeters(v.x, ball->getScale());

    kickLocked_ = true;
    kickCooldown_ = kKickCooldown;
    if (delegate_) delegate_->onBallHit(v);
}
