#pragma once

#include "engine/actions/ActionInterval.h"

/// Widens or narrows the texture rectangle of a `KvRepeatableSprite` to
/// `width` points over the duration. Any other target is reported through
/// the assertion box and left alone.
class TextureWidthTo : public engine::ActionInterval {
public:
    static TextureWidthTo* create(float duration, int width);

    virtual bool initWithDuration(float duration, int width);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    TextureWidthTo* clone() const override;

private:
    using engine::ActionInterval::initWithDuration;

    float startWidth_ = 0.f;
    float endWidth_ = 0.f;
    bool valid_ = false;
};
