// Quads cut down to what their pictures show: the hull the opacity facts
// give, and real offscreen frames of soft particles drawn with and without
// the cut, which must match pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/OpacityMap.h"
#include "engine/render/QuadTrim.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

using namespace engine;
using namespace skykick::test;

namespace {

// A soft white disc, premultiplied, as the fire's particles are: alpha
// falls from 255 at the centre to 0 at `radius` texels, and stays 0 beyond.
std::vector<uint8_t> discPixels(int size, float radius) {
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f) / radius;
            const uint8_t a = d >= 1.f ? 0 : uint8_t(std::lround(255.f * (1.f - d) * (1.f - d)));
            uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = p[3] = a;
        }
    return rgba;
}

TEST(OpacityMapHull, AroundWhatIsNotClearOrFaint) {
    std::vector<uint8_t> rgba(32 * 32 * 4, 0);
    auto paint = [&](int x, int y, uint8_t a) { rgba[size_t(y * 32 + x) * 4 + 3] = a; };
    paint(9, 14, 200);  // in cell (2, 3)
    paint(21, 6, 5);    // faint, in cell (5, 1)
    OpacityMap map(rgba.data(), 32, 32);
    struct Case {
        const char* what;
        OpacityMap::Box box;
        int quietAlpha;
        OpacityMap::Octagon hull;
    } cases[] = {
        // Both cells, widened by a texel; the diagonals cut the corners.
        {"clear only", {0, 0, 32, 32}, 0, {7, 25, 3, 17, 18, 34, -10, 22}},
        {"faint left out", {0, 0, 32, 32}, 11, {7, 13, 11, 17, 18, 30, -10, 2}},
        {"outside the box", {16, 16, 32, 32}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpacityMap::Octagon o = map.visibleHull(c.box, c.quietAlpha);
        EXPECT_EQ(o.empty(), c.hull.empty());
        if (c.hull.empty()) continue;
        const float got[8] = {o.x0, o.x1, o.y0, o.y1, o.sum0, o.sum1, o.diff0, o.diff1};
        const float want[8] = {c.hull.x0, c.hull.x1, c.hull.y0, c.hull.y1,
                               c.hull.sum0, c.hull.sum1, c.hull.diff0, c.hull.diff1};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << i;
    }
}

// Quads drawn as particle systems draw them: indexed, two triangles each.
class Quads : public Node {
public:
    Texture2D* texture = nullptr;
    BlendFunc blend = BlendFunc::additive();
    TexParams params;
    std::vector<Quad> quads;
    std::vector<uint16_t> indices;

    // A square of `side` points at (x, y), turned by `degrees`.
    void add(float x, float y, float side, float degrees, Color4B colour, float u1 = 1.f) {
        const float c = std::cos(degrees * 3.14159265f / 180.f) * side / 2, s = std::sin(degrees * 3.14159265f / 180.f) * side / 2;
        Quad q;
        q.bl = {Vec2(x - c + s, y - s - c), colour, Tex2F(0, 1)};
        q.br = {Vec2(x + c + s, y + s - c), colour, Tex2F(u1, 1)};
        q.tl = {Vec2(x - c - s, y - s + c), colour, Tex2F(0, 0)};
        q.tr = {Vec2(x + c - s, y + s + c), colour, Tex2F(u1, 0)};
        const uint16_t b = uint16_t(quads.size() * 4);
        for (int i : {0, 1, 2, 3, 2, 1}) indices.push_back(uint16_t(b + i));
        quads.push_back(q);
    }
    DrawCommand command(const AffineTransform& transform) const {
        DrawCommand cmd = DrawCommand::fromVertices(&quads[0].bl, int(quads.size() * 4), Primitive::Triangles, transform);
        cmd.texture = texture;
        cmd.blend = blend;
        cmd.indices = indices.data();
        cmd.count = int(indices.size());
        return cmd;
    }
    void draw(Renderer& renderer, const AffineTransform& transform) override {
        if (!quads.empty()) renderer.draw(command(transform));
    }
};

// The area the triangles of `cmd` cover, in points.
float coveredArea(const DrawCommand& cmd) {
    const Vertex* v = reinterpret_cast<const Vertex*>(cmd.positions);
    float total = 0;
    for (int i = 0; i + 2 < cmd.count; i += 3) {
        const Vec2 &a = v[cmd.indices[cmd.first + i]].position, &b = v[cmd.indices[cmd.first + i + 1]].position,
                   &c = v[cmd.indices[cmd.first + i + 2]].position;
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return total;
}

class QuadTrimTest : public GLRenderTest {
protected:
    void SetUp() override {
        GLRenderTest::SetUp();
        disc_ = Texture2D::createWithPixels(discPixels(64, 24.f), 64, 64);
        disc_->retain();
        quads_ = new Quads();
        quads_->texture = disc_;
        root_ = Node::create();
        root_->retain();
        // Something to add onto: a blue-grey ground.
        ground_ = Texture2D::createWithPixels(std::vector<uint8_t>(4, 90), 1, 1);
        ground_->retain();
    }
    void TearDown() override {
        root_->release();
        quads_->release();
        disc_->release();
        ground_->release();
        GLRenderTest::TearDown();
    }
    // The frame with the cut, then without it; both read back.
    void expectSameFrames() {
        root_->removeAllChildren();
        root_->addChild(quads_);
        drawFrame(root_);
        std::vector<uint8_t> with = surface_->readPixels();
        renderer_->setOcclusionCulling(false);
        drawFrame(root_);
        std::vector<uint8_t> without = surface_->readPixels();
        renderer_->setOcclusionCulling(true);
        // The cut triangles interpolate texture coordinates from other
        // corners, so a filter weight may round the other way: a level or
        // two in a few pixels, never more.
        ASSERT_EQ(with.size(), without.size());
        size_t differing = 0;
        int most = 0;
        for (size_t i = 0; i < with.size(); ++i) {
            const int d = std::abs(int(with[i]) - int(without[i]));
            differing += d != 0;
            most = std::max(most, d);
        }
        EXPECT_LE(most, 2);
        EXPECT_LE(differing, with.size() / 4000);
        // The particles did show.
        EXPECT_NE(pixelAtPoint(100, 100), kBlack);
    }
    static constexpr uint32_t kBlack = 0x000000FF;
    Texture2D* disc_ = nullptr;
    Texture2D* ground_ = nullptr;
    Quads* quads_ = nullptr;
    Node* root_ = nullptr;
};

TEST_F(QuadTrimTest, SoftParticlesLookTheSameCutToTheirDiscs) {
    // A crowd of overlapping, turned and sheared-by-scale particles, in
    // colours and fades, at two scales of the frame.
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        useScale(scale);
        quads_->quads.clear();
        quads_->indices.clear();
        for (int i = 0; i < 40; ++i)
            quads_->add(60.f + float(i * 37 % 90), 60.f + float(i * 53 % 110), 30.f + float(i % 7) * 9.f,
                        float(i * 23), Color4B(uint8_t(255 - i * 3), uint8_t(120 + i * 3), uint8_t(i * 6), uint8_t(255 - i * 5)));
        quads_->setScaleX(1.3f);
        for (BlendFunc blend : {BlendFunc::additive(), BlendFunc::premultiplied(), BlendFunc{gl::kOne, gl::kOne}}) {
            quads_->blend = blend;
            expectSameFrames();
        }
    }
}

TEST(QuadTrimCut, WhatIsCutAndWhatIsKept) {
    GLProgram* program = ShaderCache::getInstance()->programForKey(kShaderPositionTextureColor);
    RefPtr<Texture2D> disc(Texture2D::createWithPixels(discPixels(64, 24.f), 64, 64));
    RefPtr<Texture2D> clear(Texture2D::createWithPixels(std::vector<uint8_t>(16 * 16 * 4, 0), 16, 16));
    RefPtr<Texture2D> solid(Texture2D::createWithPixels(std::vector<uint8_t>(16 * 16 * 4, 255), 16, 16));
    const Color4B white(255, 255, 255, 255);
    struct Case {
        const char* what;
        Texture2D* texture;
        BlendFunc blend;
        Color4B colour;
        bool shaded;  // corners of different colours
        bool repeats; // the texture wraps across the quad
        // The visible disc's radius in texels (of 64, on 40 points); 0: not
        // cut, -1: all of it gone.
        float radius;
    } cases[] = {
        // Under the additive blend the faint rim (alpha <= 11: radius 19) goes too.
        {"additive", disc.get(), BlendFunc::additive(), white, false, false, 19.f},
        // Faded to a quarter: alpha <= 16 adds nothing (radius 18).
        {"additive, faded", disc.get(), BlendFunc::additive(), Color4B(255, 255, 255, 64), false, false, 18.f},
        {"additive, all but gone", disc.get(), BlendFunc::additive(), Color4B(40, 20, 30, 2), false, false, -1},
        {"premultiplied", disc.get(), BlendFunc::premultiplied(), white, false, false, 24.f},
        {"premultiplied, faded", disc.get(), BlendFunc::premultiplied(), Color4B(64, 64, 64, 64), false, false, 24.f},
        {"colours across the quad", disc.get(), BlendFunc::additive(), white, true, false, 0},
        {"wrapping", disc.get(), BlendFunc::additive(), white, false, true, 0},
        {"blending off", disc.get(), BlendFunc::disabled(), white, false, false, 0},
        {"nothing to cut", solid.get(), BlendFunc::additive(), white, false, false, 0},
        {"nothing shows", clear.get(), BlendFunc::premultiplied(), white, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quads quads;
        quads.texture = c.texture;
        quads.blend = c.blend;
        quads.add(100, 100, 40, 30, c.colour, c.repeats ? 2.f : 1.f);
        if (c.shaded) quads.quads[0].tr.color = Color4B(255, 0, 0, 255);
        if (c.repeats) {
            TexParams p = c.texture->getTexParameters();
            p.wrapS = p.wrapT = gl::kRepeat;
            c.texture->setTexParameters(p);
        }
        QuadTrim trim;
        const DrawCommand* cut = trim.trim(quads.command(AffineTransform()), program, program, Rect(0, 0, 320, 480));
        if (c.radius == 0) {
            EXPECT_EQ(cut, nullptr);
        } else if (c.radius < 0) {
            ASSERT_NE(cut, nullptr);
            EXPECT_EQ(cut->count, 0);
        } else {
            // Around the disc, within an octagon a cell and the filter's
            // texel wider.
            ASSERT_NE(cut, nullptr);
            const float pointsPerTexel = 40.f / 64.f, pi = 3.14159265f;
            const float disc = pi * c.radius * c.radius, octagon = 8.f * std::tan(pi / 8.f) * (c.radius + 5.f) * (c.radius + 5.f);
            EXPECT_GE(coveredArea(*cut), disc * pointsPerTexel * pointsPerTexel);
            EXPECT_LE(coveredArea(*cut), octagon * pointsPerTexel * pointsPerTexel);
        }
        if (c.repeats) {
            TexParams p = c.texture->getTexParameters();
            p.wrapS = p.wrapT = gl::kClampToEdge;
            c.texture->setTexParameters(p);
        }
    }

    // A flame's tail above the screen: its quads are left out, even those
    // that would be kept whole.
    Quads tail;
    tail.texture = solid.get();
    tail.blend = BlendFunc::additive();
    tail.add(100, 100, 40, 0, white);
    tail.add(100, 530, 40, 0, white);
    QuadTrim trim;
    const DrawCommand* cut = trim.trim(tail.command(AffineTransform()), program, program, Rect(0, 0, 320, 480));
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(coveredArea(*cut), 40.f * 40.f, 0.1f);
}

}  // namespace
