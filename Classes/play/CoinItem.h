#pragma once

#include "Classes/play/PhysicItem.h"

class b2World;
namespace engine {
class Action;
class SpriteBatchNode;
}

/// A coin: a static sensor circle that pops in when placed and is collected
/// when the ball touches it. Made by `create()` or taken from the `NodePool`.
class CoinItem : public PhysicItem {
public:
    static CoinItem* create();
    ~CoinItem() override;

    /// Sprite of the atlas frame "coin-small.png"; builds the pop-in action.
    virtual bool initAsCoin();
    /// Places the coin at `position` (points) in `world` and `batch`: a new
    /// body, visible, active, not marked, scale 0 growing to 1 over 0.5 s.
    virtual void addToWorldAtPosition(b2World* world, engine::SpriteBatchNode* batch,
                                      const engine::Vec2& position);
    virtual void appeared();
    /// Inactive and marked for removal.
    virtual void pickedUp();

private:
    engine::Action* appearAction_ = nullptr;
};
