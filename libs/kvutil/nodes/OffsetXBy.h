#pragma once

#include "engine/actions/ActionInterval.h"

/// Scrolls a `KvRepeatableSprite` sideways: its repeat offset x moves by `dx`
/// points over the duration, in whole points. Any other target is reported
/// through the assertion box and left alone.
class OffsetXBy : public engine::ActionInterval {
public:
    static OffsetXBy* create(float duration, int dx);

    virtual bool initWithDuration(float duration, int dx);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    OffsetXBy* clone() const override;

private:
    using engine::ActionInterval::initWithDuration;

    int start_ = 0;
    int delta_ = 0;
    bool valid_ = false;
};
