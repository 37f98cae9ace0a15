#pragma once

#include "engine/base/Geometry.h"

/// One point of a line: where it passes and how it looks there.
struct KvLinePoint {
    /// Where the line passes, design points.
    engine::Point position;
    /// Unit vector across the line here.
    engine::Point normal;
    /// Full width of the line here, design points.
    float width = 0.f;
    /// Drawing time of the point, seconds.
    float time = 0.f;
    /// Running length along the line, design points.
    float distance = 0.f;
    /// Colour of the line here.
    engine::Color4B color;
};
