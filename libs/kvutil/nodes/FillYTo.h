#pragma once

#include "engine/actions/ActionInterval.h"

/// Moves a `FillSprite`'s fill y from its value at the start to `fill` over
/// the duration. Any other target is reported through the assertion box and
/// left alone.
class FillYTo : public engine::ActionInterval {
public:
    static FillYTo* create(float duration, float fill);

    virtual bool initWithDuration(float duration, float fill);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    /// Same duration and end fill, not started.
    FillYTo* clone() const override;

    float getEndFill() const { return end_; }

private:
    using engine::ActionInterval::initWithDuration;

    float start_ = 0.f;
    float end_ = 0.f;
    float change_ = 0.f;
    bool valid_ = false;
};
