#pragma once

#include "engine/base/Geometry.h"

/// Receives the dense points a smoother streams out, in curve order.
class KvSmootherDelegate {
public:
    virtual ~KvSmootherDelegate() = default;
    /// One emitted position (design points) and its interpolated value.
    virtual void addSmoothedPoint(const engine::Point& point, float value) = 0;
};
