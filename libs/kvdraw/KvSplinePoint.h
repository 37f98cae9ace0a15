#pragma once

#include "engine/base/Geometry.h"

/// One control point of a smoothed path: a position in design points and one
/// float carried along the curve (for lines, the drawing time in seconds).
struct KvSplinePoint {
    engine::Point position;
    float value = 0.f;

    KvSplinePoint() = default;
    KvSplinePoint(const engine::Point& p, float v) : position(p), value(v) {}
};
