/*
 * Checks SlashLine, a swipe trail built on the extruded line that loses its old points, narrows at
 * both ends and can change colour at a given height. Most tests go through removeBeforeTime, which
 * drops points from the front and then re-meshes the rest from index 0, so that widths and strip
 * colours are worked out afresh for the whole trail. With a cut-off older than the first point it
 * removes nothing and serves only to bring the mesh up to date. Points and mesh are checked
 * separately, since the strip can have another colour than the points it was made from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KvDrawFixture.h"
#include "engine/render/TextureCache.h"
#include "libs/kvdraw/KvCRSpline.h"
#include "libs/kvdraw/SlashLine.h"

using engine::Color4B;
using engine::Point;
using kvdraw_test::KvDrawFixture;

namespace {

// While the red line is in use the strip takes one of these two colours, whatever the trail's own
// colour is.
const Color4B kRed(255, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

// A straight trail and the width expected at each of its points, oldest first.
struct WidthCase {
    const char* name;
    int points;
    float spacing;  // along x; distances grow by twice the spacing after the first
    float lineWidth;
    std::vector<float> widths;
};

class SlashLineWidths : public KvDrawFixture, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(SlashLineWidths, ThinAtBothEndsWidestJustBehindTheFinger) {
    const WidthCase& c = GetParam();
    SlashLine* trail = SlashLine::create();
    trail->setWidth(c.lineWidth);
    kvdraw_test::addPoints(trail, kvdraw_test::straightPoints(c.points, c.spacing, 0.01f));
    trail->removeBeforeTime(-1.f);  // re-meshes everything, removes nothing
    const auto& points = trail->getPoints();
    ASSERT_EQ(points.size(), c.widths.size());
    const auto& v = trail->getStripArrays().getVertices();
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].width, c.widths[i], 1e-4f) << "point " << i;
        // A lone point has no normal, so its two edges coincide and the ribbon has no width to
        // measure, although the point itself is 2 wide.
        if (points.size() > 1) {
            EXPECT_NEAR((v[2 * i] - v[2 * i + 1]).length(), c.widths[i], 1e-4f) << "ribbon " << i;
        }
    }
}

// From the oldest point on, the width starts at 2 and grows by (b - 2) / n per point, where b is
// half the last distance, kept between 2 and the line width. For ten points that is (24 - 2) / 10
// = 2.2, which reaches 13.0 at index 5, so the trail stays well below its nominal 24. The last k
// points then fall back to 2.
INSTANTIATE_TEST_SUITE_P(
    Trails, SlashLineWidths,
    ::testing::Values(
        // Last distance 170: b = min(85, 24) = 24, tail k = 4.
        WidthCase{"TenPoints",
                  10,
                  10.f,
                  24.f,
                  {2.0f, 4.2f, 6.4f, 8.6f, 10.8f, 13.0f, 11.9f, 8.6f, 5.3f, 2.0f}},
        WidthCase{"OnePoint", 1, 10.f, 24.f, {2.f}},
        WidthCase{"TwoPoints", 2, 10.f, 24.f, {2.f, 2.f}},
        // Last distance 22.5: b = 11.25, k = 3.
        WidthCase{
            "ShortSwipe", 6, 2.5f, 24.f, {2.f, 3.541667f, 5.083333f, 5.083333f, 3.541667f, 2.f}},
        // Last distance 3: b = 2, the whole trail is 2 wide.
        WidthCase{"TinySwipe", 2, 3.f, 24.f, {2.f, 2.f}}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// Point i has time i, so the expected first time also equals the number of points removed.
struct AgeingCase {
    const char* name;
    int points;  // at times 0, 1, 2, ...
    float cutoff;
    size_t remaining;
    float firstTime;
};

class SlashLineAgeing : public KvDrawFixture, public ::testing::WithParamInterface<AgeingCase> {};

TEST_P(SlashLineAgeing, KeepsTheNewestPointOlderThanTheCutoffAndAtLeastFive) {
    const AgeingCase& c = GetParam();
    SlashLine* trail = SlashLine::create();
    kvdraw_test::addPoints(trail, kvdraw_test::straightPoints(c.points, 10.f, 1.f));
    trail->removeBeforeTime(c.cutoff);
    const auto& points = trail->getPoints();
    ASSERT_EQ(points.size(), c.remaining);
    EXPECT_FLOAT_EQ(points.front().time, c.firstTime);
    // Ageing works from the front only; the newest point stays, even when it is older than the
    // cut-off.
    EXPECT_FLOAT_EQ(points.back().time, float(c.points - 1));
    // The remaining trail is re-meshed from index 0, caps included.
    const auto& v = trail->getStripArrays().getVertices();
    // The trail runs along x and its normals along y, so an edge vertex has the same x as its
    // point.
    EXPECT_NEAR(v[0].x, points.front().position.x, 1e-4f);
    EXPECT_EQ(trail->getEndPoints()[0].position, points.front().position);
    EXPECT_TRUE(assertions.empty());
}

// With cut-off 2.5 the points at 0, 1 and 2 are old; the one at 2 stays as the tail, which leaves
// 2 to 6. A point exactly on the cut-off is not old: with cut-off 2 the tail is the point at 1,
// and six remain. When all are old the minimum of five decides, so ten points keep 5 to 9, and a
// trail of five or fewer loses none.
INSTANTIATE_TEST_SUITE_P(Trails, SlashLineAgeing,
                         ::testing::Values(AgeingCase{"SevenThreeOld", 7, 2.5f, 5, 2.f},
                                           AgeingCase{"SevenOneOld", 7, 0.5f, 7, 0.f},
                                           AgeingCase{"SevenCutoffOnAPoint", 7, 2.f, 6, 1.f},
                                           AgeingCase{"FiveAnyCutoff", 5, 100.f, 5, 0.f},
                                           AgeingCase{"SixAllOld", 6, 100.f, 5, 1.f},
                                           AgeingCase{"TenAllOld", 10, 100.f, 5, 5.f},
                                           AgeingCase{"ThreePoints", 3, 100.f, 3, 0.f}),
                         [](const ::testing::TestParamInfo<AgeingCase>& info) {
                             return std::string(info.param.name);
                         });

// The expected strip colour of each point for one height of the red line.
struct RedLineCase {
    const char* name;
    bool usesRedLine;
    float redLineY;
    std::vector<Color4B> colors;  // per point, points at y = 0, 10, 20, 30
};

class SlashLineRedLine : public KvDrawFixture, public ::testing::WithParamInterface<RedLineCase> {};

TEST_P(SlashLineRedLine, StripIsRedAtAndAboveTheRedLine) {
    const RedLineCase& c = GetParam();
    SlashLine* trail = SlashLine::create();
    trail->setColor(Color4B(10, 20, 30, 255));
    trail->setUsesRedLine(c.usesRedLine);
    // Only the y of this position counts: the points all have x = 0, and the 123 has no effect on
    // the result.
    trail->setRedLinePos(Point(123, c.redLineY));
    kvdraw_test::addPoints(trail, {{0, 0, 0}, {0, 10, 1}, {0, 20, 2}, {0, 30, 3}});
    trail->removeBeforeTime(0.f);
    const auto& colors = trail->getStripArrays().getColors();
    for (size_t i = 0; i < c.colors.size(); ++i) {
        // Both edges of a point get the same colour, so the change from white to red is blended
        // along the ribbon between two neighbouring points.
        EXPECT_TRUE(colors[2 * i] == c.colors[i]) << "point " << i;
        EXPECT_TRUE(colors[2 * i + 1] == c.colors[i]) << "point " << i;
        // The points keep their own colour, and so do the caps.
        EXPECT_TRUE(trail->getPoints()[i].color == Color4B(10, 20, 30, 255));
    }
    EXPECT_TRUE(trail->getCapArrays().getColors()[0] == Color4B(10, 20, 30, 255));
}

// Unlike both red and white, so a strip left in the trail's own colour can be told apart.
const Color4B kOwn(10, 20, 30, 255);

// A point is red when its y is at or above the line: at 10 the second point is already red, at 25
// only the one at 30 is, and at 31 none is.
INSTANTIATE_TEST_SUITE_P(
    Lines, SlashLineRedLine,
    ::testing::Values(RedLineCase{"AtTheSecondPoint", true, 10.f, {kWhite, kRed, kRed, kRed}},
                      RedLineCase{"BetweenPoints", true, 25.f, {kWhite, kWhite, kWhite, kRed}},
                      RedLineCase{"AboveEverything", true, 31.f, {kWhite, kWhite, kWhite, kWhite}},
                      RedLineCase{"Unused", false, 10.f, {kOwn, kOwn, kOwn, kOwn}}),
    [](const ::testing::TestParamInfo<RedLineCase>& info) { return std::string(info.param.name); });

TEST_F(KvDrawFixture, AddedPointsAreColouredByTheRedLineAsTheyArrive) {
    SlashLine* trail = SlashLine::create();
    trail->setUsesRedLine(true);
    trail->setRedLinePos(Point(0, 15));
    kvdraw_test::addPoints(trail, {{0, 0, 0}, {0, 10, 1}, {0, 20, 2}});
    // No removeBeforeTime follows here, so addPoint alone must have set the colours. Entry 0
    // belongs to the point at y = 0, below the line at 15, and entry 4 to the third point, at y =
    // 20.
    const auto& colors = trail->getStripArrays().getColors();
    EXPECT_TRUE(colors[0] == kWhite);
    EXPECT_TRUE(colors[4] == kRed);
}

TEST_F(KvDrawFixture, TutorialTrailIsWideWhiteUnsmoothedAndTextured) {
    SlashLine* trail = createSlashLine();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->getWidth(), 50.f);
    EXPECT_EQ(trail->getSmoother(), nullptr);
    EXPECT_EQ(trail->getLineDynamics(), nullptr);
    EXPECT_TRUE(trail->getColor() == kWhite);
    EXPECT_FALSE(trail->getUsesRedLine());
    // The pictures come from the generated resources, through the texture cache.
    ASSERT_NE(trail->getBrushTexture(), nullptr);
    // Compares pointers: the trail has to share the cached texture and not hold a second copy of
    // the picture.
    EXPECT_EQ(trail->getBrushTexture(),
              engine::TextureCache::getInstance()->textureForKey("line.png"));
    EXPECT_TRUE(trail->getBrushTexture()->getTexParameters() == engine::TexParams::linearRepeat());
    ASSERT_NE(trail->getEndpointTexture(), nullptr);
    EXPECT_EQ(trail->getEndpointTexture(),
              engine::TextureCache::getInstance()->textureForKey("line-endpoint.png"));
}

TEST_F(KvDrawFixture, SmoothedTrailStaysAboutTheLastFifthOfASecond) {
    // The kick control's use: a smoothed trail aged every frame at 60 Hz.
    SlashLine* trail = SlashLine::create();
    trail->setSmoother(KvCRSpline::create());
    trail->setWidth(24.f);
    float time = 0.f;
    // 120 frames make 2 s, ten times the window of 0.2 s, so points have long been leaving the
    // trail when the checks run.
    for (int frame = 0; frame < 120; ++frame) {
        time += 1.f / 60.f;
        trail->addPoint(Point(160.f + 100.f * std::sin(time * 3.f), 10.f * frame), time);
        trail->removeBeforeTime(float(double(time) - 0.2));
    }
    const auto& points = trail->getPoints();
    ASSERT_GE(points.size(), 5u);
    // This is the one point kept from before the cut-off; the tolerance allows for rounding in the
    // summed time.
    EXPECT_LT(points.front().time, time - 0.2f + 1e-4f);
    // Only the tail point is older than the cut-off.
    EXPECT_GE(points[1].time, time - 0.2f - 1.f / 60.f);
    // The stroke is never ended here, so both ends must be narrow while the trail is still
    // growing.
    EXPECT_FLOAT_EQ(points.front().width, 2.f);
    EXPECT_FLOAT_EQ(points.back().width, 2.f);
    EXPECT_TRUE(assertions.empty());
}

}  // namespace
