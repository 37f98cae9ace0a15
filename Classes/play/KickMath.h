#pragma once

#include "engine/base/Geometry.h"

// The kick control's geometry and kick velocities, in screen points and m/s.
namespace kick {

/// Shortest time between two touch samples that a swipe speed is taken over, s.
constexpr double kMinSampleInterval = 1.0 / 60.0;

/// Whether a finger at `p` hits the ball of centre `c` and radius `r`; with
/// a previous sample `q`, the segment from q to p is also swept in steps of
/// one point along its dominant axis (only when that axis grows: a sweep
/// whose dominant component is negative tests the end point alone).
bool hitsBall(const engine::Vec2& c, float r, const engine::Vec2& p, const engine::Vec2* q);

/// The kick of a swipe from `q` to `p` taken `elapsed` seconds apart, with
/// kick factor `k`, bounce `b` and the ball's vertical velocity `ballVy`
/// (m/s): the sideways part still in points (not yet scaled).
engine::Vec2 swipeVelocity(const engine::Vec2& p, const engine::Vec2& q, double elapsed, float k, float b,
                           float ballVy);

/// The kick of a tap or a held finger at `p` on the ball centred at `c`: away
/// from the side it was touched on, 10 m/s up.
engine::Vec2 tapVelocity(const engine::Vec2& c, const engine::Vec2& p);

/// The sideways part of a kick made m/s: x / 2.4 / the ball's scale.
float sidewaysToMeters(float x, float ballScale);

}  // namespace kick
