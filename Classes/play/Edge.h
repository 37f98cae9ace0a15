#pragma once

#include "engine/base/Geometry.h"

/// A segment of the world's bounds, from start to end (meters).
struct Edge {
    Edge() = default;
    Edge(const engine::Vec2& start_, const engine::Vec2& end_) : start(start_), end(end_) {}
    engine::Vec2 start;
    engine::Vec2 end;
};
