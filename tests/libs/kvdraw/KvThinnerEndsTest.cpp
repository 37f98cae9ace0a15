#include <gtest/gtest.h>

#include <vector>

#include "KvDrawFixture.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/KvExtrudedLine.h"
#include "libs/kvdraw/KvRange.h"
#include "libs/kvdraw/KvThinnerEnds.h"

using engine::Point;
using kvdraw_test::KvDrawFixture;

namespace {

constexpr float kLineWidth = 20.f;

struct TaperCase {
    const char* name;
    float grace;
    float rest;  // seconds resting on the first point before it moves
    std::vector<float> times;
    std::vector<float> widths;
};

class KvThinnerEndsTaper : public KvDrawFixture, public ::testing::WithParamInterface<TaperCase> {};

// Points 10 apart along x at the given times, width 20, min width 6,
// rise time 0.1 s: the widths once every point is in and after end().
TEST_P(KvThinnerEndsTaper, WidthsOfBothEnds) {
    const TaperCase& c = GetParam();
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->setWidth(kLineWidth);
    KvThinnerEnds* dynamics = KvThinnerEnds::create();
    dynamics->setFirstPointGracePeriod(c.grace);
    line->setLineDynamics(dynamics);
    for (size_t i = 0; i < c.times.size(); ++i) {
        line->addPoint(Point(10.f * float(i), 0), c.times[i]);
        if (i == 0 && c.rest > 0.f) line->update(c.rest);
    }
    for (int pass = 0; pass < 2; ++pass) {
        const auto& points = line->getPoints();
        ASSERT_EQ(points.size(), c.widths.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(points[i].width, c.widths[i], 1e-3f)
                << (pass ? "after end, " : "") << "point " << i;
        // The ribbon carries the widths (a lone point has no normal), and so
        // does the start cap.
        const auto& v = line->getStripArrays().getVertices();
        for (size_t i = 0; points.size() > 1 && i < points.size(); ++i)
            EXPECT_NEAR((v[2 * i] - v[2 * i + 1]).length(), c.widths[i], 1e-3f) << "ribbon " << i;
        const auto& cap = line->getCapArrays().getVertices();
        EXPECT_NEAR(cap[2].x - cap[0].x, c.widths[0], 1e-3f) << "start cap";
        line->end();
    }
    EXPECT_TRUE(assertions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KvThinnerEndsTaper,
    ::testing::Values(
        TaperCase{"SinglePointNoRest", 0.f, 0.f, {0.f}, {6.f}},
        // The resting point grows: max(min width, w × e / rise time), at most w.
        TaperCase{"SinglePointRestedHalfTheRise", 0.f, 0.05f, {0.f}, {10.f}},
        TaperCase{"SinglePointRestedPastTheRise", 0.f, 0.2f, {0.f}, {20.f}},
        TaperCase{"SinglePointRestWithinGrace", 0.1f, 0.15f, {0.f}, {10.f}},
        // Long in time: only the points within 0.1 s of either end are narrowed.
        TaperCase{"LongLine",
                  0.f,
                  0.f,
                  {0.f, 0.03f, 0.06f, 0.09f, 0.12f, 0.15f, 0.18f, 0.21f, 0.24f, 0.27f, 0.3f},
                  {6.f, 8.8f, 11.6f, 14.4f, 17.2f, 20.f, 20.f, 17.2f, 14.4f, 11.6f, 8.8f}},
        // Short in time: the tapers meet at m = 3 with a peak below w.
        TaperCase{"ShortLine",
                  0.f,
                  0.f,
                  {0.f, 0.02f, 0.04f, 0.06f, 0.08f},
                  {6.f, 6.6667f, 7.3333f, 8.f, 7.f}},
        // A rest past grace + rise: the start taper is the first point, at w.
        TaperCase{"RestedStart",
                  0.f,
                  0.3f,
                  {0.f, 0.3f, 0.33f, 0.36f, 0.39f, 0.42f, 0.45f, 0.48f, 0.51f, 0.54f},
                  {20.f, 20.f, 20.f, 20.f, 20.f, 20.f, 17.2f, 14.4f, 11.6f, 8.8f}}),
    [](const ::testing::TestParamInfo<TaperCase>& info) { return std::string(info.param.name); });

TEST_F(KvDrawFixture, PointsLeavingTheEndRangeGetTheFullWidthBack) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->setWidth(kLineWidth);
    KvThinnerEnds* dynamics = KvThinnerEnds::create();
    line->setLineDynamics(dynamics);
    for (int i = 0; i < 6; ++i) line->addPoint(Point(10.f * i, 0), 0.05f * float(i));
    const float tapered = line->getPoints()[4].width;
    EXPECT_LT(tapered, kLineWidth);
    for (int i = 6; i < 12; ++i) line->addPoint(Point(10.f * i, 0), 0.05f * float(i));
    EXPECT_FLOAT_EQ(line->getPoints()[4].width, kLineWidth);
    EXPECT_EQ(dynamics->getEndRange().max(), 12);
    // And the vertices of the point that left the range were re-meshed.
    const auto& v = line->getStripArrays().getVertices();
    EXPECT_NEAR((v[8] - v[9]).length(), kLineWidth, 1e-4f);
}

TEST_F(KvDrawFixture, RestCountsOnlyWhileTheLineHasOnePointAndComesFromTheDrawingsStep) {
    KvDrawing* drawing = KvDrawing::create();
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->setWidth(kLineWidth);
    KvThinnerEnds* dynamics = KvThinnerEnds::create();
    line->setLineDynamics(dynamics);
    drawing->addElement(line);
    line->addPoint(Point(0, 0), drawing->getTime());
    drawing->update(0.04f);
    drawing->update(0.04f);
    EXPECT_FLOAT_EQ(dynamics->getRestTime(), 0.08f);
    EXPECT_NEAR(line->getPoints()[0].width, 16.f, 1e-4f);
    line->addPoint(Point(10, 0), drawing->getTime());
    drawing->update(0.04f);
    EXPECT_FLOAT_EQ(dynamics->getRestTime(), 0.08f);
}

TEST_F(KvDrawFixture, ThinnerEndsDefaultsAndRefusedRiseTime) {
    KvThinnerEnds* dynamics = KvThinnerEnds::create();
    EXPECT_FLOAT_EQ(dynamics->getMinWidth(), 6.f);
    EXPECT_FLOAT_EQ(dynamics->getRiseTime(), 0.1f);
    EXPECT_FLOAT_EQ(dynamics->getFirstPointGracePeriod(), 0.f);
    dynamics->setRiseTime(0.f);
    EXPECT_FLOAT_EQ(dynamics->getRiseTime(), 0.1f);
    KvExtrudedLine* line = KvExtrudedLine::create();
    dynamics->refresh(line);  // no points: nothing happens
    EXPECT_EQ(dynamics->getStartRange(), KvRange(0, 0));
}

struct UnionCase {
    KvRange a, b, expected;
};

class KvRangeUnion : public ::testing::TestWithParam<UnionCase> {};

TEST_P(KvRangeUnion, CoversBoth) {
    EXPECT_EQ(KvRange::unionRange(GetParam().a, GetParam().b), GetParam().expected);
    EXPECT_EQ(KvRange::unionRange(GetParam().b, GetParam().a), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, KvRangeUnion,
                         ::testing::Values(UnionCase{{0, 3}, {5, 2}, {0, 7}},
                                           UnionCase{{2, 2}, {1, 10}, {1, 10}},
                                           UnionCase{{0, 0}, {4, 3}, {0, 7}},
                                           UnionCase{{3, 0}, {3, 0}, {3, 0}}));

}  // namespace
