/*
 * Turns finger samples into a hit test and a kick velocity, as arithmetic on the arguments alone
 * with no kept state. A kick's sideways part stays in points until sidewaysToMeters converts it,
 * while its upward part is already final.
 */
#include "Classes/play/KickMath.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace kick {

namespace {
constexpr double kSwipeSpeedDivisor = 80.0;
constexpr double kMinSwipeKick = 15.0, kMaxSwipeKick = 40.0;
constexpr double kMaxFallBonus = 25.0;
constexpr float kTapKick = 10.f;
constexpr float kSidewaysDivisor = 2.4f;
}  // namespace

bool hitsBall(const engine::Vec2& c, float r, const engine::Vec2& p, const engine::Vec2* q) {
    if (c.distance(p) <= r) return true;
    if (!q) return false;
    engine::Vec2 d = p - *q;
    bool xDominant = d.x > d.y;
    float dominant = xDominant ? d.x : d.y;
    float other = xDominant ? d.y : d.x;
    // A zero dominant component gives a ratio that is not finite: the one
    // sample then never hits, as intended.
    float ratio = other / dominant;
    // Truncation drops the fraction: d = (3.7, 1) gives n = 3 and samples at 0, 1, 2 and 3 points
    // from q; p itself was tested above.
    int n = static_cast<int>(dominant);
    for (int i = 0; i <= n; ++i) {
        float along = static_cast<float>(i), across = static_cast<float>(i) * ratio;
        engine::Vec2 sample = *q + (xDominant ? engine::Vec2(along, across) : engine::Vec2(across, along));
        if (c.distance(sample) <= r) return true;
    }
    return false;
}

engine::Vec2 swipeVelocity(const engine::Vec2& p, const engine::Vec2& q, double elapsed, float k, float b,
                           float ballVy) {
    double dy = static_cast<double>(p.y) - static_cast<double>(q.y);
    // Flooring the time keeps two nearly simultaneous samples from giving a huge speed: 40 points
    // in 5 ms count as 40 / (1/60) / 80 = 30.
    double speed = dy / std::max(elapsed, kMinSampleInterval) / kSwipeSpeedDivisor;
    engine::log("yVelocity %f, %f, %f", speed, dy, elapsed);
    // Only a falling ball adds a bonus: at -10 m/s with b = 0.32 it is 3.2, while a rising ball
    // gives 0.
    double fallBonus = std::clamp(static_cast<double>(-std::min(0.f, ballVy) * b), 0.0, kMaxFallBonus);
    // The lower clamp means that even a slow or downward swipe kicks up with at least 15 × k.
    double vy = std::clamp(speed, kMinSwipeKick, kMaxSwipeKick) * k + fallBonus;
    return engine::Vec2(p.x - q.x, static_cast<float>(vy));
}

engine::Vec2 tapVelocity(const engine::Vec2& c, const engine::Vec2& p) { return engine::Vec2(c.x - p.x, kTapKick); }

float sidewaysToMeters(float x, float ballScale) { return x / kSidewaysDivisor / ballScale; }

}  // namespace kick
