#pragma once

#include "engine/base/Geometry.h"

/// Receives the kicks the swipe control detects.
class ControlDelegate {
public:
    virtual ~ControlDelegate() = default;
    /// A kick with velocity (x, y) in m/s; the receiver decides whether it applies.
    virtual void onBallHit(const engine::Vec2& velocity) = 0;
};
