#pragma once

#include "engine/scene/Layer.h"

class b2World;
class Ball;
class KvRepeatableSprite;

/// The ball playground behind the main menu and the shop: the star field,
/// the background and the ball tumbling in a closed box the size of the
/// visible screen, rolled around by tilting the device. No kicking, scoring,
/// camera or items.
///
/// Physics in meters (32 points each); gravity (tilt × 10, −12) m/s². The
/// layer owns the world and deletes it when destroyed; the ball belongs to
/// the world node's child list. Derived screens use the fields directly (the
/// shop rebuilds the ball after a size or bounce upgrade). Main thread.
class BallScreenBase : public engine::Layer {
public:
    /// Downward gravity of the playground, m/s².
    static constexpr float kGravity = -12.f;
    /// Gravity per g of sideways tilt, m/s².
    static constexpr double kTiltGravityPerG = 10.0;

    ~BallScreenBase() override;
    /// Builds the playground; false only when the layer itself fails.
    bool init() override;
    /// The static walls, floor and ceiling along the visible rectangle.
    virtual void initWorldBounds();
    /// The world: gravity down, sleeping allowed, continuous physics.
    virtual void initPhysics();
    /// Moves every node with a body onto it (points, clockwise degrees).
    virtual void updateBodies();

    /// Steps the world once by `dt` and follows it.
    void update(float dt) override;
    /// Sideways tilt `a.x` (g) becomes sideways gravity.
    void didAccelerate(const engine::Acceleration& acceleration) override;

    b2World* getWorld() const { return world_; }
    Ball* getBall() const { return ball_; }
    engine::Node* getWorldNode() const { return worldNode_; }
    KvRepeatableSprite* getStars() const { return stars_; }
    /// The visible rectangle the screen was laid out for when it was built.
    const engine::Rect& getLaidOutFor() const { return laidOutFor_; }

protected:
    /// A new ball in the world node at `position` (world-node points), held
    /// in `ball_`; nullptr when "ball.png" cannot be used.
    Ball* addBall(const engine::Vec2& position);

    b2World* world_ = nullptr;
    Ball* ball_ = nullptr;
    engine::Node* worldNode_ = nullptr;
    KvRepeatableSprite* stars_ = nullptr;
    engine::Rect laidOutFor_;
};
