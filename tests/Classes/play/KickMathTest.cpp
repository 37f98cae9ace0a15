// The kick control's hit test, sweep and kick velocities.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "Classes/play/KickMath.h"

using engine::Vec2;

namespace {

struct HitCase {
    std::string name;
    // Where the touch is now, which is the end of a swipe or the whole of a tap.
    Vec2 p;
    // Start of the swipe; with no value the case is a tap at p.
    std::optional<Vec2> q;
    bool hit;
};

// The ball: centre (100, 100), radius 10.
class KickHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(KickHit, SweepsTheSegment) {
    const HitCase& c = GetParam();
    // Points into the test parameter itself, which outlives the call. A tap passes null, and that
    // is how hitsBall tells a tap from a swipe.
    const Vec2* q = c.q ? &*c.q : nullptr;
    EXPECT_EQ(kick::hitsBall(Vec2(100, 100), 10, c.p, q), c.hit);
}

// The edge counts as inside: (110, 100) lies exactly 10 from the centre and hits, (111, 100) does
// not. The crossing swipes start and end outside the ball, so they hit only if points between the
// two ends are tested.
INSTANTIATE_TEST_SUITE_P(
    Kick, KickHit,
    ::testing::Values(HitCase{"tapInside", {105, 105}, std::nullopt, true},
                      HitCase{"tapOnTheEdge", {110, 100}, std::nullopt, true},
                      HitCase{"tapOutside", {111, 100}, std::nullopt, false},
                      HitCase{"upwardSwipeAcross", {100, 150}, Vec2(100, 50), true},
                      HitCase{"sidewaysSwipeAcross", {150, 100}, Vec2(50, 100), true},
                      HitCase{"diagonalSwipeAcross", {140, 130}, Vec2(60, 70), true},
                      HitCase{"swipeMissing", {150, 150}, Vec2(150, 50), false},
                      // Both components negative: only the end point is tested.
                      HitCase{"downLeftSweepIsNotSampled", {70, 60}, Vec2(100, 100) + Vec2(30, 40), false},
                      HitCase{"downLeftEndingOnTheBall", {100, 100}, Vec2(130, 140), true},
                      // A zero dominant component: the single sample never hits.
                      HitCase{"zeroMove", {100, 120}, Vec2(100, 120), false},
                      HitCase{"zeroDominantStartingOnTheBall", {100, 100}, Vec2(100, 100), true}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST(KickHit, SweepFromOriginDownLeftTestsTheEndOnly) {
    // The move p - q is (-30, -40), negative on both axes. A ball centred halfway, at (-15, -20),
    // is therefore missed although the path runs right through its centre.
    Vec2 q(0, 0), p(-30, -40);
    EXPECT_FALSE(kick::hitsBall(Vec2(-15, -20), 5, p, &q));  // the middle of the sweep
    EXPECT_TRUE(kick::hitsBall(Vec2(-30, -40), 5, p, &q));
}

// The expected upward speed is dy / elapsed / 80, held between 15 and 40 and multiplied by k. A
// falling ball adds its speed times b, at most 25. So 40 points in 1/60 s give 40 × 60 / 80 = 30,
// and a fall of 30 with b = 0.32 adds 9.6.
struct SwipeCase {
    std::string name;
    float dy;
    double elapsed;
    float ballVy;
    float k, b;
    double expectedVy;
};

class KickSwipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(KickSwipe, ClampsAndAddsTheFall) {
    const SwipeCase& c = GetParam();
    // The swipe runs from (2, 100) to (12, 100 + dy). Its 10 points sideways come back unchanged
    // as v.x, whatever the time or k.
    Vec2 v = kick::swipeVelocity(Vec2(12, 100 + c.dy), Vec2(2, 100), c.elapsed, c.k, c.b, c.ballVy);
    EXPECT_FLOAT_EQ(v.x, 10.f);
    // The table multiplies in double while k is a float, so the results agree only within a
    // tolerance.
    EXPECT_NEAR(v.y, c.expectedVy, 1e-4);
}

// k = 0.567 and b = 0.32 are the defaults with no upgrade owned.
INSTANTIATE_TEST_SUITE_P(
    Kick, KickSwipe,
    ::testing::Values(SwipeCase{"slowSwipeGetsTheMinimum", 1, 1.0, 0, 0.567f, 0.32f, 15 * 0.567},
                      SwipeCase{"downwardSwipeGetsTheMinimum", -80, 1.0 / 60, 0, 0.567f, 0.32f, 15 * 0.567},
                      SwipeCase{"fastSwipeGetsTheMaximum", 500, 1.0 / 60, 0, 0.567f, 0.32f, 40 * 0.567},
                      // 20 points in 1/60 s: 20 × 60 / 80 = 15.
                      SwipeCase{"speedInPointsPerFrame", 40, 1.0 / 60, 0, 0.567f, 0.32f, 30 * 0.567},
                      // Samples 1 ms apart count as 1/60 s apart.
                      SwipeCase{"tinyIntervalCountsAsAFrame", 40, 0.001, 0, 0.567f, 0.32f, 30 * 0.567},
                      SwipeCase{"fallingBallAddsBounce", 1, 1.0, -30, 0.567f, 0.32f, 15 * 0.567 + 9.6},
                      SwipeCase{"risingBallAddsNothing", 1, 1.0, 30, 0.567f, 0.32f, 15 * 0.567},
                      SwipeCase{"fallBonusIsCapped", 500, 1.0 / 60, -100, 0.567f, 0.5f, 40 * 0.567 + 25}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return info.param.name; });

TEST(KickSwipe, TheSwipeIsMeasuredInDouble) {
    // 100 - 0.1f rounds differently in float; the kick takes the double difference.
    double speed = (100.0 - static_cast<double>(0.1f)) / 0.05 / 80;
    // 99.9 points in 0.05 s give about 24.98, between the limits of 15 and 40, and the ball is at
    // rest. Neither a clamp nor a fall bonus can hide the rounding.
    Vec2 v = kick::swipeVelocity(Vec2(0, 100), Vec2(0, 0.1f), 0.05, 0.567f, 0.32f, 0);
    EXPECT_EQ(v.y, static_cast<float>(speed * 0.567f));
}

TEST(KickTap, PushesAwayFromTheTouchedSide) {
    Vec2 v = kick::tapVelocity(Vec2(100, 100), Vec2(95, 100));  // left half
    EXPECT_GT(v.x, 0.f);
    EXPECT_FLOAT_EQ(v.y, 10.f);
    // A touch right of the centre pushes left. Only the sign of the sideways speed is checked,
    // while the upward speed of a tap is exactly 10.
    EXPECT_LT(kick::tapVelocity(Vec2(100, 100), Vec2(104, 100)).x, 0.f);
    EXPECT_FLOAT_EQ(kick::sidewaysToMeters(24.f, 2.f), 5.f);
}

}  // namespace
