/*
 * Checks how KvExtrudedLine turns timed points into a textured ribbon with a square cap at each
 * end, and what it then hands to the renderer. Each point puts a left and a right vertex into the
 * strip arrays, so point i owns vertices 2i and 2i + 1, while the two caps share a separate array
 * of 12 vertices. The tests set width, colour and brush before they add points, because adding a
 * point meshes it at once and there is no separate build step. Tables cover geometry, texture
 * coordinates and draw counts; single tests cover re-meshing, index limits and smoothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KvDrawFixture.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "libs/kvdraw/KvCRSpline.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/KvExtrudedLine.h"

using engine::Point;
using kvdraw_test::KvDrawFixture;
using kvdraw_test::TimedPoint;

namespace {

// Both coordinates may be off by 1e-4, since normals involve a square root and do not come out
// exact in float. The text and index only serve to name the failing element of a loop.
void expectPointNear(const Point& actual, const Point& expected, const char* what, size_t i) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " " << i;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " " << i;
}

// One input line and the mesh expected from it. The normals and distances have one entry per point
// that is kept, so they can be shorter than the input: DroppedPoints feeds in six points and
// expects three.
struct MeshCase {
    const char* name;
    float width;
    std::vector<TimedPoint> input;
    std::vector<Point> normals;
    std::vector<Point> vertices;  // left, right per point
    std::vector<float> distances;
};

// WithParamInterface adds only the parameter; the gtest base class comes through KvDrawFixture, so
// TestWithParam would bring in a second one.
class KvExtrudedLineMesh : public KvDrawFixture, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(KvExtrudedLineMesh, NormalsVerticesAndDistances) {
    const MeshCase& c = GetParam();
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->setWidth(c.width);
    kvdraw_test::addPoints(line, c.input);
    const auto& points = line->getPoints();
    // Stops the test on a wrong count, because the loop below indexes the expected lists by the
    // line's own number of points.
    ASSERT_EQ(points.size(), c.normals.size());
    for (size_t i = 0; i < points.size(); ++i) {
        expectPointNear(points[i].normal, c.normals[i], "normal", i);
        EXPECT_NEAR(points[i].distance, c.distances[i], 1e-4f) << "distance " << i;
        // No line dynamics are set here, so each point keeps the full line width.
        EXPECT_FLOAT_EQ(points[i].width, c.width);
    }
    const auto& vertices = line->getStripArrays().getVertices();
    // Only a lower bound: the arrays may hold more vertices than the points need.
    ASSERT_GE(vertices.size(), c.vertices.size());
    for (size_t i = 0; i < c.vertices.size(); ++i)
        expectPointNear(vertices[i], c.vertices[i], "vertex", i);
    EXPECT_TRUE(assertions.empty());
}

// Half the square root of 2, the size of each component of a unit normal to a 45 degree chord. At
// width 2 the half width is 1, so it is also the offset of the edges.
const float kHalfRoot2 = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Lines, KvExtrudedLineMesh,
    ::testing::Values(
        // The third point adds the chord of length 20 from the first.
        MeshCase{"Straight",
                 8.f,
                 {{0, 0, 0}, {10, 0, 1}, {20, 0, 2}},
                 {{0, 1}, {0, 1}, {0, 1}},
                 {{0, 4}, {0, -4}, {10, 4}, {10, -4}, {20, 4}, {20, -4}},
                 {0, 10, 30}},
        // The single point keeps the normal (0, 0): both edges on the point.
        MeshCase{"SinglePoint", 8.f, {{5, 6, 0}}, {{0, 0}}, {{5, 6}, {5, 6}}, {0}},
        // The middle normal is perpendicular to the chord from (0, 0) to (10, 10).
        MeshCase{"Corner",
                 2.f,
                 {{0, 0, 0}, {10, 0, 1}, {10, 10, 2}},
                 {{0, 1}, {-kHalfRoot2, kHalfRoot2}, {-1, 0}},
                 {{0, 1},
                  {0, -1},
                  {10 - kHalfRoot2, kHalfRoot2},
                  {10 + kHalfRoot2, -kHalfRoot2},
                  {9, 10},
                  {11, 10}},
                 {0, 10, 10 + 14.1421356f}},
        // Closer than 2 to the second-newest point (the only point, then
        // (0, 0) again), or a repeat of the newest: dropped.
        MeshCase{"DroppedPoints",
                 4.f,
                 {{0, 0, 0}, {1.5f, 0, 1}, {10, 0, 2}, {10, 0, 3}, {1, 1, 4}, {20, 0, 5}},
                 {{0, 1}, {0, 1}, {0, 1}},
                 {{0, 2}, {0, -2}, {10, 2}, {10, -2}, {20, 2}, {20, -2}},
                 {0, 10, 30}}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });

// The v expected at the second point, which lies at the given distance along the line.
struct TexCoordCase {
    int textureHeight;
    float contentScale;
    float distance;
    float v;
};

class KvExtrudedLineTexCoords : public KvDrawFixture,
                                public ::testing::WithParamInterface<TexCoordCase> {};

TEST_P(KvExtrudedLineTexCoords, VRepeatsOnceEveryTextureHeightInPoints) {
    const TexCoordCase& c = GetParam();
    // The scale is set first, so that both the brush and the meshing see it.
    engine::Director::getInstance()->setContentScaleFactor(c.contentScale);
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->setBrushTexture(kvdraw_test::whiteTexture(4, c.textureHeight));
    // Two points: the second one's distance is the chord from the first.
    line->addPoint(Point(0, 0), 0.f);
    line->addPoint(Point(0, c.distance), 1.f);
    // Entries 0 and 1 are the left and right edge of the first point, 2 and 3 those of the second:
    // u runs across the ribbon and v along it.
    const auto& uv = line->getStripArrays().getTexCoords();
    ASSERT_GE(uv.size(), 4u);
    EXPECT_FLOAT_EQ(uv[0].u, 0.f);
    EXPECT_FLOAT_EQ(uv[1].u, 1.f);
    EXPECT_FLOAT_EQ(uv[0].v, 0.f);
    EXPECT_FLOAT_EQ(uv[2].u, 0.f);
    EXPECT_FLOAT_EQ(uv[3].u, 1.f);
    EXPECT_FLOAT_EQ(uv[2].v, c.v);
    EXPECT_FLOAT_EQ(uv[3].v, c.v);
}

// At scale 1, v is the distance over the texture height: 48 / 32 = 1.5 and 200 / 64 = 3.125.
// Doubling the scale halves it: 48 / (32 × 2) = 0.75.
INSTANTIATE_TEST_SUITE_P(Distances, KvExtrudedLineTexCoords,
                         ::testing::Values(TexCoordCase{32, 1.f, 48.f, 1.5f},
                                           TexCoordCase{32, 1.f, 16.f, 0.5f},
                                           TexCoordCase{32, 2.f, 48.f, 0.75f},
                                           TexCoordCase{64, 1.f, 200.f, 3.125f}));

TEST_F(KvDrawFixture, BrushTextureRepeatsWithLinearFiltering) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    engine::Texture2D* texture = kvdraw_test::whiteTexture(4, 32);
    line->setBrushTexture(texture);
    EXPECT_EQ(line->getBrushTexture(), texture);
    // v passes 1 once the line is longer than one repeat, so the texture has to wrap. The mode
    // belongs to the texture object and thus holds for anything else drawn with it.
    EXPECT_TRUE(texture->getTexParameters() == engine::TexParams::linearRepeat());
}

TEST_F(KvDrawFixture, SpaceCoordinatesMapTheBrushFromTheTopOfTheScreen) {
    engine::Director::getInstance()->setContentScaleFactor(2.f);
    KvExtrudedLine* line = KvExtrudedLine::create();
    // In this mode u and v come from the position of each vertex and no longer from the distance
    // along the line, so the brush stays fixed on the screen.
    line->setUseSpaceCoords(true);
    line->setBrushTexture(kvdraw_test::whiteTexture(16, 32));
    line->setWidth(8.f);
    line->addPoint(Point(0, 100), 0.f);
    line->addPoint(Point(10, 100), 1.f);
    const auto& uv = line->getStripArrays().getTexCoords();
    // Left edge of the second point (10, 104), right edge (10, 96).
    EXPECT_FLOAT_EQ(uv[2].u, 10.f / 16.f);
    // In numbers, (960 - 104) / 32 = 26.75 on the left edge and (960 - 96) / 32 = 27 on the right:
    // v grows downwards.
    EXPECT_FLOAT_EQ(uv[2].v, (2.f * 480.f - 104.f) / 32.f);
    EXPECT_FLOAT_EQ(uv[3].v, (2.f * 480.f - 96.f) / 32.f);
}

TEST_F(KvDrawFixture, WithoutABrushTheTextureCoordinatesStayZero) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    kvdraw_test::addPoints(line, kvdraw_test::straightPoints(3, 10.f, 0.1f));
    for (const engine::Tex2F& uv : line->getStripArrays().getTexCoords())
        EXPECT_TRUE(uv == engine::Tex2F(0, 0));
}

TEST_F(KvDrawFixture, EndCapsAreAxisAlignedSquaresOnTheFirstAndLastPoint) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    EXPECT_TRUE(line->getEndPoints().empty());
    line->setWidth(6.f);
    line->setColor(engine::Color4B(1, 2, 3, 4));
    line->addPoint(Point(10, 20), 0.f);
    line->addPoint(Point(30, 20), 1.f);
    ASSERT_EQ(line->getEndPoints().size(), 2u);
    const KvDrawArray& caps = line->getCapArrays();
    ASSERT_GE(caps.size(), 12u);
    // Width 6 gives a half side of 3, so the cap on (10, 20) spans x 7 to 13 and y 17 to 23. A cap
    // is two separate triangles sharing the diagonal from top left to bottom right, hence six
    // vertices, and the second cap starts at index 6.
    const Point expected[2][6] = {{{7, 23}, {7, 17}, {13, 17}, {7, 23}, {13, 17}, {13, 23}},
                                  {{27, 23}, {27, 17}, {33, 17}, {27, 23}, {33, 17}, {33, 23}}};
    const engine::Tex2F uvs[6] = {{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (size_t k = 0; k < 2; ++k) {
        for (size_t j = 0; j < 6; ++j) {
            expectPointNear(caps.getVertices()[6 * k + j], expected[k][j], "cap vertex", 6 * k + j);
            EXPECT_TRUE(caps.getTexCoords()[6 * k + j] == uvs[j]);
            EXPECT_TRUE(caps.getColors()[6 * k + j] == engine::Color4B(1, 2, 3, 4));
        }
    }
}

TEST_F(KvDrawFixture, MeshingIsIncrementalAndTheArraysOnlyGrow) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    kvdraw_test::addPoints(line, kvdraw_test::straightPoints(50, 10.f, 0.01f));
    EXPECT_EQ(line->getStripArrays().size(), 100u);
    EXPECT_EQ(line->getCapArrays().size(), 12u);
    // Scribble over an old vertex: adding a point must not re-mesh it.
    auto& vertices = const_cast<KvDrawArray&>(line->getStripArrays()).getVertices();
    // Index 10 is the left edge of point 5, far from the newest points, whose normals do change
    // when a neighbour arrives.
    vertices[10] = Point(-1, -1);
    line->addPoint(Point(500, 0), 1.f);
    // The reference is to the container and not to its storage, so it stays good when addPoint
    // makes the array grow.
    EXPECT_EQ(vertices[10], Point(-1, -1));
    EXPECT_EQ(line->getStripArrays().size(), 102u);
    line->getPoints().pop_front();  // the arrays keep their surplus
    // The 50 points left need only 100 vertices, so the size of the arrays does not tell how many
    // are in use.
    line->refreshPointsFromTo(0, int(line->getPoints().size()));
    EXPECT_EQ(line->getStripArrays().size(), 102u);
    EXPECT_TRUE(assertions.empty());
}

TEST_F(KvDrawFixture, MeshingBeyondTheMeshedPointsAssertsAndGoesOn) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    kvdraw_test::addPoints(line, kvdraw_test::straightPoints(3, 10.f, 0.1f));
    // Both indices lie past the three meshed points. The call has to report that once and return,
    // leaving the line usable for the next call.
    line->refreshPointsFromTo(5, 9);
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_NE(assertions[0].find("function:refreshPointsFromTo"), std::string::npos);
    line->refreshPointsFromTo(-3, 2);  // clamped to the points that exist
    EXPECT_EQ(line->getPoints().size(), 3u);
}

// What a line draws on the null backend: draw calls and vertices.
struct DrawCase {
    const char* name;
    int points;
    int visible;  // -1: all visible
    // Without this texture the cap vertices are still built, but they are not drawn.
    bool endpointTexture;
    unsigned drawCalls;
    unsigned long vertices;
};

class KvExtrudedLineDraw : public KvDrawFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(KvExtrudedLineDraw, StripFirstThenTheCapsThatShow) {
    const DrawCase& c = GetParam();
    KvDrawing* drawing = KvDrawing::create();
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->setBrushTexture(kvdraw_test::whiteTexture(4, 32));
    if (c.endpointTexture) line->setEndpointTexture(kvdraw_test::whiteTexture(8, 8));
    drawing->addElement(line);
    kvdraw_test::addPoints(line, kvdraw_test::straightPoints(c.points, 10.f, 1.f));
    if (c.visible >= 0) {
        line->startAnimation();
        // Points are 1 s apart from time 0, so a replay time of 2.5 shows those at 0, 1 and 2,
        // three in all. The half second keeps the time clear of any point's own time.
        line->animationUpdate(float(c.visible) - 0.5f);
        ASSERT_EQ(line->getVisibleCount(), c.visible);
    }
    std::unique_ptr<engine::Renderer> renderer = engine::createRenderer(engine::RendererKind::Null);
    renderer->beginFrame();
    drawing->visit(*renderer, engine::AffineTransform::identity());
    renderer->endFrame();
    EXPECT_EQ(renderer->getDrawCallCount(), c.drawCalls);
    EXPECT_EQ(renderer->getVertexCount(), c.vertices);
    // Holds for ReplayNothingYet too, where nothing is drawn: being visited is enough.
    EXPECT_TRUE(line->getAppearedOnDrawing());
}

// The strip takes two vertices per visible point and needs at least two points; a cap takes six.
// With three of five visible that is 3 × 2 = 6 for the strip plus 6 for the start cap, as the end
// cap waits for the last point.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvExtrudedLineDraw,
    ::testing::Values(DrawCase{"OnePointBothCaps", 1, -1, true, 1, 12},
                      DrawCase{"WholeLine", 5, -1, true, 2, 10 + 12},
                      DrawCase{"ReplayThreeOfFiveStartCapOnly", 5, 3, true, 2, 6 + 6},
                      DrawCase{"ReplayOneOfFiveNoStrip", 5, 1, true, 1, 6},
                      DrawCase{"ReplayNothingYet", 5, 0, true, 0, 0},
                      DrawCase{"NoEndpointTextureNoCaps", 5, -1, false, 1, 10}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(KvDrawFixture, ALineWithoutABrushDrawsOnlyItsCaps) {
    KvDrawing* drawing = KvDrawing::create();
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->setEndpointTexture(kvdraw_test::whiteTexture(8, 8));
    drawing->addElement(line);
    kvdraw_test::addPoints(line, kvdraw_test::straightPoints(4, 10.f, 1.f));
    std::unique_ptr<engine::Renderer> renderer = engine::createRenderer(engine::RendererKind::Null);
    renderer->beginFrame();
    drawing->visit(*renderer, engine::AffineTransform::identity());
    renderer->endFrame();
    // The strip of four points would add a second call and 8 vertices, but it is skipped for want
    // of a brush.
    EXPECT_EQ(renderer->getDrawCallCount(), 1u);
    EXPECT_EQ(renderer->getVertexCount(), 12u);
}

TEST_F(KvDrawFixture, SmoothedLineDropsTheRepeatedJointsOfTheSmoother) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->setSmoother(KvCRSpline::create());
    kvdraw_test::addPoints(line, {{0, 0, 0}, {20, 0, 0.1f}, {40, 0, 0.2f}, {60, 0, 0.3f}});
    line->end();
    const auto& points = line->getPoints();
    ASSERT_GE(points.size(), 10u);
    for (size_t i = 1; i < points.size(); ++i) {
        // Strictly greater, because a joint that the smoother gives out twice would show up as two
        // equal x values. Times may be equal.
        EXPECT_GT(points[i].position.x, points[i - 1].position.x) << i;
        EXPECT_GE(points[i].time, points[i - 1].time) << i;
    }
    EXPECT_EQ(points.back().position, Point(60, 0));
    EXPECT_FLOAT_EQ(line->getEndTime(), 0.3f);
    EXPECT_EQ(line->getEndPoints()[1].position, Point(60, 0));
}

}  // namespace
