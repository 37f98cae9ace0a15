#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// A timed change of a node. The action manager retains running actions and
/// steps them once per frame with the elapsed seconds.
///
/// `startWithTarget` (re)starts an action, so an action kept by its owner
/// starts over when it is run again. `clone()` answers an autoreleased copy
/// that has not started.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    /// Advances by `dt` seconds.
    virtual void step(float dt);
    /// Sets the progress, 0 at the start and 1 at the end.
    virtual void update(float t) override;
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.f;
};

}  // namespace engine
