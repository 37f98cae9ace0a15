#pragma once

#include "Classes/play/PhysicItem.h"

class b2World;
namespace engine {
class SpriteBatchNode;
}

/// A bomb: a dynamic sensor circle that ignores gravity, flies down at
/// 25 m/s and spins; touching it blows the ball away.
class BombItem : public PhysicItem {
public:
    static BombItem* create();

    /// Sprite of the atlas frame "bomb.png".
    virtual bool initAsBomb();
    /// Places the bomb at `position` (points): a new body, falling at
    /// 25 m/s and spinning at 5 to 15 rad/s (one `lrand48` draw).
    virtual void addToWorldAtPosition(b2World* world, engine::SpriteBatchNode* batch,
                                      const engine::Vec2& position);
};
