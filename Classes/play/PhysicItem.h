#pragma once

#include "engine/sprite/Sprite.h"

class b2Body;

/// A sprite tied to a Box2D body that the game screen moves to its body each
/// frame. `active` says whether touching it means anything; an item marked
/// for removal has its body destroyed and goes back to the node pool after
/// the world step. The body belongs to the world; a spare item keeps a stale
/// pointer that nothing reads. Main thread.
class PhysicItem : public engine::Sprite {
public:
    virtual b2Body* getBody() { return body_; }
    virtual bool isActive() { return active_; }
    virtual void setActive(bool active) { active_ = active; }
    virtual bool isMarkedForRemoval() { return markedForRemoval_; }
    virtual void setMarkedForRemoval(bool marked) { markedForRemoval_ = marked; }

protected:
    b2Body* body_ = nullptr;
    bool active_ = false;
    bool markedForRemoval_ = false;
};
