#pragma once

#include "Classes/play/PhysicItem.h"

class b2World;
namespace engine {
class Action;
}

/// A clock: a static sensor circle that starts bullet time. Picked up, it
/// swells and fades for 0.5 s and only then marks itself for removal.
class TimeItem : public PhysicItem {
public:
    static TimeItem* create();
    ~TimeItem() override;

    /// Sprite of the file "clock.png" (not the atlas); builds the pop action.
    virtual bool initAsTimeItem();
    /// Inactive; runs the pop action, which ends in `removed()`.
    virtual void pickedUp();
    /// Places the clock at `position` (points) as a child of `node`.
    virtual void addToWorldAtPosition(b2World* world, engine::Node* node, const engine::Vec2& position);
    /// Marked for removal.
    void removed();

private:
    engine::Action* popAction_ = nullptr;
};
