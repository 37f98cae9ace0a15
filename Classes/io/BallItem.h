#pragma once

#include "Classes/io/Item.h"

/// An upgrade level with the value it gives the ball: a kick factor, a scale,
/// a bounce or a slow-down factor of the red line, depending on the type.
class BallItem : public Item {
public:
    virtual ~BallItem() = default;

    virtual float getValue() const { return value_; }
    virtual void setValue(float value) { value_ = value; }

private:
    float value_ = 0.f;
};
