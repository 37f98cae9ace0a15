/*
 * Checks a spline that turns sparse input points into a dense curve, passed point by point to a
 * delegate. Points go in through addPoint, which keeps a short window of them and emits a segment
 * only once the point after that segment is known. The curve therefore lags one point behind the
 * input until end() repeats the newest point to flush it. A recorder collects what is emitted, and
 * the tests compare it by index with a separate Catmull-Rom formula and with step counts worked
 * out from the segment length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KvDrawFixture.h"
#include "libs/kvdraw/KvCRSpline.h"
#include "libs/kvdraw/KvSmootherDelegate.h"

using engine::Point;
using kvdraw_test::KvDrawFixture;

namespace {

struct Emitted {
    Point position;
    float value;
};

// Keeps the points in the order they arrive, since the tests find a segment by its index.
class Recorder : public KvSmootherDelegate {
public:
    void addSmoothedPoint(const Point& point, float value) override {
        points.push_back({point, value});
    }
    std::vector<Emitted> points;
};

// The uniform Catmull-Rom curve in its textbook form, in double precision.
double catmullRom(double p0, double p1, double p2, double p3, double t) {
    return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                  (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

class KvCRSplineTest : public KvDrawFixture {
protected:
    void SetUp() override {
        KvDrawFixture::SetUp();
        spline = KvCRSpline::create();
        spline->setDelegate(&recorder);
    }
    void expectPoint(size_t index, Point position, float value) {
        // Stops a read past the end when too few points were emitted. A fatal assertion leaves
        // only this helper, so the calling test carries on.
        ASSERT_LT(index, recorder.points.size());
        EXPECT_NEAR(recorder.points[index].position.x, position.x, 1e-4f) << "point " << index;
        EXPECT_NEAR(recorder.points[index].position.y, position.y, 1e-4f) << "point " << index;
        EXPECT_NEAR(recorder.points[index].value, value, 1e-5f) << "point " << index;
    }

    // GoogleTest builds a new fixture for each test, so the recording starts empty and indices
    // count from 0.
    Recorder recorder;
    KvCRSpline* spline = nullptr;
};

TEST_F(KvCRSplineTest, FirstPointIsEmittedAtOnceAndASecondAloneAddsNothing) {
    spline->addPoint(Point(3, 4), 0.5f);
    ASSERT_EQ(recorder.points.size(), 1u);
    expectPoint(0, Point(3, 4), 0.5f);
    spline->addPoint(Point(30, 4), 0.6f);
    EXPECT_EQ(recorder.points.size(), 1u);
}

TEST_F(KvCRSplineTest, ThreePointsEmitTheFirstSegmentAndEndFlushesTheLast) {
    const Point a(0, 0), b(10, 0), c(20, 10);
    spline->addPoint(a, 0.f);
    spline->addPoint(b, 1.f);
    spline->addPoint(c, 2.f);
    // A, then A→B shaped by A, A, B, C: |AB| = 10 gives ceil(10 / 4) + 1 = 4 steps.
    ASSERT_EQ(recorder.points.size(), 1u + 5u);
    expectPoint(0, a, 0.f);
    // A segment emits both of its ends, so A appears twice: once when it was added and again as t
    // = 0 of A→B. B is doubled in the same way below, where one segment ends and the next begins.
    expectPoint(1, a, 0.f);
    for (int i = 1; i < 4; ++i) {
        const double t = i / 4.0;
        expectPoint(1 + i,
                    Point(float(catmullRom(0, 0, 10, 20, t)), float(catmullRom(0, 0, 0, 10, t))),
                    float(t));
    }
    expectPoint(5, b, 1.f);

    spline->end();           // C is added once: B→C shaped by A, B, C, C.
    const size_t steps = 5;  // ceil(|BC| / 4) + 1 with |BC| = 14.14
    ASSERT_EQ(recorder.points.size(), 6u + steps + 1);
    expectPoint(6, b, 1.f);
    for (size_t i = 1; i < steps; ++i) {
        const double t = double(i) / steps;
        expectPoint(6 + i,
                    Point(float(catmullRom(0, 10, 20, 20, t)), float(catmullRom(0, 0, 10, 10, t))),
                    float(1 + t));
    }
    expectPoint(6 + steps, c, 2.f);
    EXPECT_EQ(spline->getWindow().size(), 4u);
}

// The tap emits one point, then end() adds three copies. The first copy emits nothing, and the
// other two each close a segment of length 0, which has one step and so two points: 1 + 2 + 2 = 5.
TEST_F(KvCRSplineTest, ASingleTapEmitsItsPointFiveTimes) {
    spline->addPoint(Point(7, 8), 0.25f);
    spline->end();
    ASSERT_EQ(recorder.points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) expectPoint(i, Point(7, 8), 0.25f);
}

// How many points `end()` adds for n points in the window.
class KvCRSplineEndRepeats : public KvCRSplineTest,
                             public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(KvCRSplineEndRepeats, EndRepeatsTheNewestPoint) {
    const int n = GetParam().first;
    for (int i = 0; i < n; ++i) spline->addPoint(Point(10.f * i, 0), float(i));
    const size_t before = spline->getWindow().size();
    spline->end();
    // The window drops old points once full, so the sum is capped: 3 points and 1 repeat hold 4,
    // but 5 points and 1 repeat still hold 5.
    const size_t held =
        std::min<size_t>(before + size_t(GetParam().second), KvCRSpline::kWindowCapacity);
    EXPECT_EQ(spline->getWindow().size(), held);
    EXPECT_EQ(spline->getWindow().back().position, Point(10.f * (n - 1), 0));
    // The last point the delegate sees is the last real one.
    EXPECT_EQ(recorder.points.back().position, Point(10.f * (n - 1), 0));
}

// Each pair is the number of points added and the repeats expected from end(). Short windows are
// filled up to four points, the number a segment needs, and from three points on one repeat is
// enough.
INSTANTIATE_TEST_SUITE_P(Counts, KvCRSplineEndRepeats,
                         ::testing::Values(std::make_pair(1, 3), std::make_pair(2, 2),
                                           std::make_pair(3, 1), std::make_pair(4, 1),
                                           std::make_pair(5, 1), std::make_pair(7, 1)));

TEST_F(KvCRSplineTest, EndOnAnEmptyWindowDoesNothing) {
    spline->end();
    EXPECT_TRUE(recorder.points.empty());
    EXPECT_TRUE(spline->getWindow().empty());
}

// xs holds steps - 1 entries, because the two ends are checked separately; a single step has no
// interior point.
struct SegmentCase {
    float length;
    int steps;              // segment count
    std::vector<float> xs;  // interior positions, fractions of the length
};

class KvCRSplineSegments : public KvCRSplineTest,
                           public ::testing::WithParamInterface<SegmentCase> {};

// Two points A (value 0), B (value 1) and end(): the segment A→B is shaped by
// A, A, B, B, then B→B has length 0.
TEST_P(KvCRSplineSegments, SegmentIsCutIntoCeilLengthOverSizePlusOneSteps) {
    const SegmentCase& c = GetParam();
    spline->addPoint(Point(0, 0), 0.f);
    spline->addPoint(Point(c.length, 0), 1.f);
    spline->end();
    // One point from the first addPoint, steps + 1 for A→B, and two for the B→B segment of length
    // 0. A length of 10 gives 1 + 5 + 2 = 8.
    ASSERT_EQ(recorder.points.size(), size_t(1 + (c.steps + 1) + 2));
    expectPoint(1, Point(0, 0), 0.f);
    for (int i = 1; i < c.steps; ++i) {
        const float t = float(i) / float(c.steps);
        // Values follow t linearly; positions follow the curve.
        expectPoint(size_t(1 + i), Point(c.xs[size_t(i - 1)] * c.length, 0), t);
    }
    expectPoint(size_t(1 + c.steps), Point(c.length, 0), 1.f);
    expectPoint(recorder.points.size() - 1, Point(c.length, 0), 1.f);
}

// x(t) = (L t + 3 L t² − 2 L t³) / 2 for the ends doubled.
INSTANTIATE_TEST_SUITE_P(Lengths, KvCRSplineSegments,
                         ::testing::Values(SegmentCase{0.f, 1, {}}, SegmentCase{3.f, 2, {0.5f}},
                                           SegmentCase{4.f, 2, {0.5f}},
                                           SegmentCase{10.f, 4, {0.203125f, 0.5f, 0.796875f}}));

TEST_F(KvCRSplineTest, SegmentSizeChangesTheSpacingAndRefusesZero) {
    // Zero and negative sizes are ignored and leave the default of 4, on which the step counts in
    // the other tests depend.
    spline->setSegmentSize(0.f);
    spline->setSegmentSize(-1.f);
    EXPECT_FLOAT_EQ(spline->getSegmentSize(), 4.f);
    spline->setSegmentSize(1.f);
    spline->addPoint(Point(0, 0), 0.f);
    spline->addPoint(Point(10, 0), 1.f);
    spline->addPoint(Point(20, 0), 2.f);
    EXPECT_EQ(recorder.points.size(), 1u + 12u);  // ceil(10 / 1) + 1 = 11 steps
}

TEST_F(KvCRSplineTest, WindowKeepsTheNewestFiveAndTheCurveUsesTheNewestFour) {
    for (int i = 0; i < 8; ++i) spline->addPoint(Point(10.f * i, float(i % 2) * 10.f), float(i));
    ASSERT_EQ(spline->getWindow().size(), 5u);
    // Eight points went in and five stay, so points 0 to 2 are gone and the oldest one left is
    // point 3 at (30, 10).
    EXPECT_EQ(spline->getWindow().front().position, Point(30, 10));
    // The last segment emitted runs from point 5 to point 6, shaped by 4..7.
    const size_t n = recorder.points.size();
    expectPoint(n - 1, Point(60, 0), 6.f);
    const float ys[4] = {0, 10, 0, 10};
    // The length is 14.14, so ceil(3.54) + 1 = 5 steps.
    const int steps = int(std::ceil(Point(10, -10).length() / 4.f) + 1.0);
    const double t = 1.0 / steps;
    // The segment's six points end at n - 1 and its start is at n - 6, so n - 5 is the first
    // interior point, with t = 0.2 and value 5.2.
    expectPoint(n - size_t(steps),
                Point(float(catmullRom(40, 50, 60, 70, t)),
                      float(catmullRom(ys[0], ys[1], ys[2], ys[3], t))),
                float(5 + t));
}

TEST_F(KvCRSplineTest, WithoutADelegateNothingIsEmittedButTheWindowFills) {
    spline->setDelegate(nullptr);
    spline->addPoint(Point(0, 0), 0.f);
    spline->addPoint(Point(10, 0), 1.f);
    spline->addPoint(Point(20, 0), 2.f);
    EXPECT_EQ(spline->getWindow().size(), 3u);
    spline->setDelegate(&recorder);  // replacing the delegate keeps the window
    spline->addPoint(Point(30, 0), 3.f);
    ASSERT_FALSE(recorder.points.empty());
    // The segment skipped while there was no delegate is not replayed: the fourth point emits the
    // segment from the second point to the third, so the recording begins at (10, 0).
    expectPoint(0, Point(10, 0), 1.f);
}

TEST(CRCoefficients, EndsOfTheSegmentAreItsMiddleControlPoints) {
    float c[4];
    // The coefficients are kept without the factor of one half, which CRGetValue applies. Here
    // they are 4, 6, 17 and -13, so t = 0 gives 4 / 2 = 2 and t = 1 gives 14 / 2 = 7, the two
    // middle control values.
    CRCreateCoefficients(c, 1.f, 2.f, 7.f, 3.f);
    EXPECT_FLOAT_EQ(c[0], 4.f);
    EXPECT_FLOAT_EQ(c[1], 6.f);
    EXPECT_FLOAT_EQ(c[2], 2.f - 10.f + 28.f - 3.f);
    EXPECT_FLOAT_EQ(c[3], 6.f - 1.f - 21.f + 3.f);
    EXPECT_FLOAT_EQ(CRGetValue(c, 0.f), 2.f);
    EXPECT_FLOAT_EQ(CRGetValue(c, 1.f), 7.f);
    EXPECT_NEAR(CRGetValue(c, 0.3f), catmullRom(1, 2, 7, 3, 0.3), 1e-5);
}

}  // namespace
