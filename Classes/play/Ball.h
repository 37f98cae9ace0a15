#pragma once

#include "engine/sprite/Sprite.h"

class b2Body;
class b2World;
class GameScreen;
class ParticleFlame;

/// The ball: a sprite of "ball.png" on a dynamic Box2D circle, sized and made
/// bouncy by the shop upgrades, with a flame that burns after a hard kick.
/// The owning screen copies the body's place onto the sprite each frame.
/// Made with `new` (the creator holds and releases the reference); the body
/// belongs to the world and the flame to the parent node. Main thread.
class Ball : public engine::Sprite {
public:
    Ball() = default;

    /// `init` in the screen's world node and world at the middle of the screen.
    virtual bool initWithScreen(GameScreen* screen);
    /// Makes the body at `position` (points) and adds the flame, then the
    /// ball, to `parent`. False when "ball.png" cannot be used.
    virtual bool init(engine::Node* parent, b2World* world, const engine::Vec2& position);
    /// Gives the ball `velocity` (m/s). Without `keepVelocity` the ball never
    /// loses upward speed it already has. A fast upward kick lights the fire.
    /// The third argument has no effect.
    virtual void hitWithDirection(const engine::Vec2& velocity, bool keepVelocity, bool flag);
    /// Caps the fall speed and moves the flame's source to the ball; once per
    /// frame after the world step.
    virtual void updatePhysics();
    virtual b2Body* getBody() { return body_; }
    /// m/s.
    virtual float getMaxDownVelocity() { return maxDownVelocity_; }
    virtual void setMaxDownVelocity(float velocity) { maxDownVelocity_ = velocity; }
    virtual void showFire();
    /// Puts the flame out; without `force` a burning flame stays.
    virtual void hideFire(bool force);
    virtual b2Body* createBody(b2World* world, const engine::Vec2& position);

    bool isFireShown() const { return fireShown_; }
    ParticleFlame* getFlame() const { return flame_; }

private:
    using engine::Sprite::init;

    b2Body* body_ = nullptr;
    float maxDownVelocity_ = 35.f;
    bool fireShown_ = false;
    ParticleFlame* flame_ = nullptr;
};
