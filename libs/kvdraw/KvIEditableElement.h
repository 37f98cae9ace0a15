#pragma once

#include "engine/base/Geometry.h"

/// An element built from input: timed points, an end, and a per-frame step.
class KvIEditableElement {
public:
    virtual ~KvIEditableElement() = default;
    /// Adds an input point (design points) at a drawing time (seconds).
    virtual void addPoint(const engine::Point& point, float time) = 0;
    /// The input has ended.
    virtual void end() {}
    /// Per-frame step with the elapsed seconds.
    virtual void update(float) {}
};
