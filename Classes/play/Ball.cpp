/*
 * Ties the ball sprite to its Box2D body and its flame. Init makes the body before any kick can
 * use it; a kick then sets the body's velocity and decides the flame, and the per-frame update
 * limits falling and drags the flame along.
 */
#include "Classes/play/Ball.h"

#include "Classes/play/BodyFactories.h"
#include "Classes/play/Box2dAdapter.h"
#include "Classes/play/UpgradeValues.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/nodes/ParticleFlame.h"
#include "engine/scene/Director.h"

namespace {
constexpr float kBallDensity = 2.f;
constexpr double kFireSpeedFraction = 0.7;
}  // namespace

bool Ball::initWithScreen(GameScreen* screen) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return init(screen->getWorldNode(), screen->getWorld(), engine::Vec2(visible.width / 2, visible.height / 2));
}

bool Ball::init(engine::Node* parent, b2World* world, const engine::Vec2& position) {
    if (!initWithFile("ball.png")) return false;
    body_ = createBody(world, position);
    flame_ = ParticleFlame::create();
    if (flame_) {
        parent->addChild(flame_);
        flame_->setIsActive(false);
    }
    // After the flame, so the ball draws over it.
    parent->addChild(this);
    return true;
}

b2Body* Ball::createBody(b2World* world, const engine::Vec2& position) {
    float scale = 1.f;
    upgrades::activeValue(upgrades::kBallSize, &scale);
    setScale(scale);
    // The body does not follow the sprite's scale, so the upgrade's scale is multiplied into the
    // radius here.
    float radius = getContentSize().width * 0.5f * scale;
    b2Body* body = createCircle(world, position, radius, scale, kBallDensity);
    physics::setUserNode(body, this);
    return body;
}

void Ball::hitWithDirection(const engine::Vec2& velocity, bool keepVelocity, bool) {
    // With the default limit of 35 m/s the fire needs more than 24.5 m/s upward; a weaker kick
    // puts out a burning flame.
    if (velocity.y > maxDownVelocity_ * kFireSpeedFraction)
        showFire();
    else
        hideFire(true);
    b2Vec2 v(velocity.x, velocity.y);
    // A ball rising at 12 m/s that is hit with 8 keeps 12; a falling ball takes the 8.
    if (!keepVelocity) v.y = std::max(v.y, body_->GetLinearVelocity().y);
    body_->SetLinearVelocity(v);
}

void Ball::updatePhysics() {
    b2Vec2 v = body_->GetLinearVelocity();
    if (v.y < -maxDownVelocity_) body_->SetLinearVelocity(b2Vec2(v.x, -maxDownVelocity_));
    if (flame_) flame_->setSourcePosition(getPosition());
}

void Ball::showFire() {
    if (flame_) flame_->setIsActive(true);
    fireShown_ = true;
}

void Ball::hideFire(bool force) {
    if (fireShown_ && !force) return;
    if (flame_) flame_->setIsActive(false);
    fireShown_ = false;
}
