// What the renderer leaves out because a later opaque picture hides it: the
// opacity facts of a picture, and real offscreen frames drawn with and
// without the pass, which must match pixel for pixel.
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/OcclusionCull.h"
#include "engine/render/OpacityMap.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

using namespace engine;
using namespace skykick::test;

namespace {

constexpr uint32_t kBlackPixel = 0x000000FF;

// 16 x 16 pixels: rows from `clearRows` up are transparent, a soft row
// between, the rest opaque red.
std::vector<uint8_t> bandPixels(int clearRows) {
    std::vector<uint8_t> rgba(16 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t a = y < clearRows ? 0 : y == clearRows ? 128 : 255;
            uint8_t* p = &rgba[size_t(y * 16 + x) * 4];
            p[0] = a, p[3] = a;
        }
    return rgba;
}

TEST(OpacityMapTest, CellsTellWhichPartsAreOpaque) {
    std::vector<uint8_t> rgba = bandPixels(3);  // rows 0-2 clear, 3 soft, 4-15 opaque
    OpacityMap map(rgba.data(), 16, 16);
    EXPECT_TRUE(map.anyOpaque());
    EXPECT_FALSE(map.allOpaque());
    struct Case {
        OpacityMap::Box box;
        bool opaque;
        OpacityMap::Box part;
    } cases[] = {
        {{0, 4, 16, 16}, true, {0, 4, 16, 16}},    // the opaque rows
        {{2, 6, 9, 11}, true, {2, 6, 9, 11}},      // inside them
        {{0, 0, 16, 16}, false, {0, 4, 16, 16}},   // whole picture: its opaque band
        {{0, 3, 16, 8}, false, {0, 4, 16, 8}},     // the soft row is not opaque
        {{-5, 8, 40, 30}, true, {0, 8, 16, 16}},   // clipped to the picture
        {{0, 0, 16, 3}, false, {}},                // nothing opaque there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.x0 << "," << c.box.y0 << "-" << c.box.x1 << "," << c.box.y1);
        EXPECT_EQ(map.isOpaque(c.box), c.opaque);
        OpacityMap::Box part = map.opaquePart(c.box);
        EXPECT_EQ(part.x0, c.part.x0);
        EXPECT_EQ(part.y0, c.part.y0);
        EXPECT_EQ(part.x1, c.part.x1);
        EXPECT_EQ(part.y1, c.part.y1);
    }

    // One clear pixel spoils its cell only; columns beside it stay opaque.
    std::vector<uint8_t> solid(16 * 16 * 4, 255);
    solid[size_t(5 * 16 + 9) * 4 + 3] = 254;
    OpacityMap spotted(solid.data(), 16, 16);
    EXPECT_FALSE(spotted.allOpaque());
    EXPECT_FALSE(spotted.isOpaque({8, 4, 12, 8}));
    EXPECT_TRUE(spotted.isOpaque({0, 0, 8, 16}));
    OpacityMap::Box part = spotted.opaquePart({0, 0, 16, 16});
    EXPECT_EQ(part.x1 - part.x0, 16);
    EXPECT_EQ(part.y1 - part.y0, 8);
}

TEST(OcclusionCullJudge, ExactTexelsOnlyAtOneTexelAPixelOnWholePixels) {
    GLProgram* program = ShaderCache::getInstance()->programForKey(kShaderPositionTextureColor);
    RefPtr<Texture2D> texture(Texture2D::createWithPixels(std::vector<uint8_t>(16 * 8 * 4, 255), 16, 8));
    PixelGrid twice;  // hd: two pixels a point
    twice.scaleX = twice.scaleY = 2.f;
    struct Case {
        const char* what;
        float x, y, width, height;
        PixelGrid grid;
        bool exact;
    } cases[] = {
        {"1:1 on whole pixels", 10, 20, 16, 8, PixelGrid(), true},
        {"hd, half points", 10.5f, 20.5f, 8, 4, twice, true},
        {"half a pixel off", 10.5f, 20, 16, 8, PixelGrid(), false},
        {"stretched", 10, 20, 32, 8, PixelGrid(), false},
        {"hd at 1:1 in points", 10, 20, 16, 8, twice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 corners[4] = {{c.x, c.y}, {c.x + c.width, c.y}, {c.x, c.y + c.height}, {c.x + c.width, c.y + c.height}};
        const Tex2F uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        DrawCommand cmd;
        cmd.texture = texture.get();
        cmd.positions = corners;
        cmd.texCoords = uvs;
        cmd.count = 4;
        CommandOpacity facts = OcclusionCull::judge(cmd, program, program, 1.f, c.grid, Rect(0, 0, 320, 480));
        EXPECT_EQ(facts.exactTexels, c.exact);
        EXPECT_TRUE(facts.opaque);
        EXPECT_FALSE(facts.opaqueLayer);  // far smaller than an eighth of the frame
    }
}

class OcclusionCullTest : public GLRenderTest {
protected:
    // The frame drawn with the pass, then without; both read back.
    void drawBoth(Node* root, unsigned& withDraws, unsigned& withoutDraws) {
        withDraws = drawFrame(root);
        with_ = surface_->readPixels();
        renderer_->setOcclusionCulling(false);
        withoutDraws = drawFrame(root);
        without_ = surface_->readPixels();
        renderer_->setOcclusionCulling(true);
    }
    // Both frames alike, byte for byte.
    void expectSamePixels() {
        ASSERT_EQ(with_.size(), without_.size());
        size_t differing = 0;
        for (size_t i = 0; i < with_.size(); ++i) differing += with_[i] != without_[i];
        EXPECT_EQ(differing, 0u);
    }
    Sprite* addSprite(Node* root, const std::string& file, float x, float y) {
        Sprite* s = Sprite::create(file);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        s->setAnchorPoint(Vec2());
        s->setPosition(x, y);
        root->addChild(s);
        return s;
    }
    std::vector<uint8_t> with_, without_;
};

TEST_F(OcclusionCullTest, WhatAnOpaquePictureCoversIsNotDrawn) {
    writeSolidPng(fixturePath("blue.png"), 40, 40, Color4B(0, 0, 255, 255));
    writeSolidPng(fixturePath("green.png"), 100, 100, Color4B(0, 255, 0, 255));
    writeSolidPng(fixturePath("glass.png"), 100, 100, Color4B(0, 128, 0, 128));
    RefPtr<Node> root(Node::create());
    Sprite* under = addSprite(root.get(), "blue.png", 50, 50);
    Sprite* over = addSprite(root.get(), "green.png", 30, 30);
    unsigned with = 0, without = 0;

    // Wholly under the green square: gone, and the frame is the same.
    drawBoth(root.get(), with, without);
    EXPECT_EQ(without, 2u);
    EXPECT_EQ(with, 1u);
    expectSamePixels();

    // Sticking out by a point: kept.
    under->setPosition(10, 50);
    drawBoth(root.get(), with, without);
    EXPECT_EQ(with, 2u);
    expectSamePixels();

    // A see-through cover, or an opaque one faded, hides nothing.
    under->setPosition(50, 50);
    over->setOpacity(200);
    drawBoth(root.get(), with, without);
    EXPECT_EQ(with, 2u);
    expectSamePixels();
    over->setOpacity(255);
    over->setTexture(Sprite::create("glass.png")->getTexture());
    drawBoth(root.get(), with, without);
    EXPECT_EQ(with, 2u);
    expectSamePixels();
}

TEST_F(OcclusionCullTest, ALargeOpaquePictureIsABatchOfItsOwn) {
    // One texture, a large opaque square (with a margin, as the sheets pad
    // their pieces, since filtering reads a texel beyond) and a round dot.
    writePng(fixturePath("sheet.png"), 64, 64, [](int x, int y) {
        if (x < 52) return Color4B(30, 160, 30, 255);
        int dx = x - 56, dy = y - 8;
        return dx * dx + dy * dy < 36 ? Color4B(250, 250, 0, 255) : Color4B(0, 0, 0, 0);
    });
    RefPtr<Node> root(Node::create());
    Sprite* ground = addSprite(root.get(), "sheet.png", 0, 0);
    ground->setTextureRect(Rect(0, 0, 48, 64));
    ground->setScale(7.f);  // 336 x 448 points
    Sprite* dot = addSprite(root.get(), "sheet.png", 150, 200);
    dot->setTextureRect(Rect(48, 0, 16, 16));
    unsigned with = 0, without = 0;
    drawBoth(root.get(), with, without);
    EXPECT_EQ(without, 1u);  // joined, and blended
    EXPECT_EQ(with, 2u);     // the ground alone, blending off
    expectSamePixels();
}

TEST_F(OcclusionCullTest, AnOpaqueBandHidesWhatLiesWithinIt) {
    // A sky: clear at the top, opaque from row 4 down.
    writePng(fixturePath("sky.png"), 16, 16, [](int, int y) {
        return y < 3 ? Color4B(0, 0, 0, 0) : y == 3 ? Color4B(64, 0, 0, 128) : Color4B(128, 0, 0, 255);
    });
    writeSolidPng(fixturePath("star.png"), 8, 8, Color4B(255, 255, 255, 255));
    RefPtr<Node> root(Node::create());
    Sprite* star = addSprite(root.get(), "star.png", 0, 0);
    Sprite* sky = addSprite(root.get(), "sky.png", 0, 0);
    sky->setScale(20.f);  // 320 x 320 points; opaque up to y = 240
    unsigned with = 0, without = 0;

    const float ys[] = {20.f, 200.f, 236.f, 300.f};
    const unsigned draws[] = {1u, 1u, 2u, 2u};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(ys[i]);
        star->setPosition(100, ys[i]);
        drawBoth(root.get(), with, without);
        EXPECT_EQ(without, 2u);
        EXPECT_EQ(with, draws[i]);
        expectSamePixels();
    }
}

TEST_F(OcclusionCullTest, GroundAndSkyTogetherHideWhatNeitherCoversAlone) {
    // A sky whose clear top lies above the frame, over a ground.
    writePng(fixturePath("sky.png"), 16, 16, [](int, int y) {
        return y < 4 ? Color4B(0, 0, 0, 0) : Color4B(60, 90, 200, 255);
    });
    writeSolidPng(fixturePath("ground.png"), 16, 16, Color4B(40, 150, 40, 255));
    writeSolidPng(fixturePath("stars.png"), 16, 16, Color4B(250, 250, 250, 255));
    RefPtr<Node> root(Node::create());
    Sprite* stars = addSprite(root.get(), "stars.png", 0, 0);
    stars->setScale(20.f, 30.f);  // the whole frame
    Sprite* sky = addSprite(root.get(), "sky.png", 0, 0);
    sky->setScale(20.f, 40.f);  // 640 points tall; its top quarter is clear
    Sprite* ground = addSprite(root.get(), "ground.png", 0, 0);
    ground->setScale(20.f, 6.f);
    unsigned with = 0, without = 0;
    const float skyFrom[] = {95.3f, 96.f, 97.f};  // the ground's top is at 96
    const unsigned draws[] = {2u, 2u, 3u};        // a gap of a point shows the stars
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(skyFrom[i]);
        sky->setPosition(0, skyFrom[i]);
        drawBoth(root.get(), with, without);
        EXPECT_EQ(without, 3u);
        EXPECT_EQ(with, draws[i]);
        expectSamePixels();
    }
}

TEST_F(OcclusionCullTest, TheClearIsLeftOutOnlyWhenTheWholeFrameIsCovered) {
    writeSolidPng(fixturePath("grey.png"), 32, 32, Color4B(90, 90, 90, 255));
    RefPtr<Node> root(Node::create());
    Sprite* cover = addSprite(root.get(), "grey.png", 0, 0);
    cover->setScale(10.f, 15.f);  // 320 x 480: the whole frame
    renderer_->setClearColor(Color4F(1.f, 0.f, 1.f, 1.f));
    unsigned with = 0, without = 0;
    drawBoth(root.get(), with, without);
    expectSamePixels();
    EXPECT_TRUE(colorNear(pixelAtPoint(319, 479), rgba(90, 90, 90)));

    // One point short of the top: that row keeps the clear colour.
    cover->setScale(10.f, 479.f / 32.f);
    drawBoth(root.get(), with, without);
    expectSamePixels();
    EXPECT_TRUE(colorNear(pixelAtPoint(160, 479), rgba(255, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(160, 477), rgba(90, 90, 90)));
}

TEST_F(OcclusionCullTest, ACoverUnderAScissorHidesOnlyInsideIt) {
    writeSolidPng(fixturePath("blue.png"), 40, 40, Color4B(0, 0, 255, 255));
    writeSolidPng(fixturePath("grey.png"), 32, 32, Color4B(90, 90, 90, 255));
    RefPtr<Node> below(Node::create()), above(Node::create());
    Sprite* under = addSprite(below.get(), "blue.png", 140, 100);
    Sprite* cover = addSprite(above.get(), "grey.png", 0, 0);
    cover->setScale(10.f, 15.f);
    ASSERT_NE(under, nullptr);
    // The cover fills the frame but is cut to its left half.
    auto frame = [&](bool culling) {
        renderer_->setOcclusionCulling(culling);
        surface_->makeCurrent();
        renderer_->beginFrame();
        below->visit(*renderer_, AffineTransform::identity());
        renderer_->pushScissor(Rect(0, 0, 160, 480));
        above->visit(*renderer_, AffineTransform::identity());
        renderer_->popScissor();
        renderer_->endFrame();
        return renderer_->getDrawCallCount();
    };
    const float xs[] = {140.f, 60.f};  // across the scissor's edge, then inside it
    const unsigned draws[] = {2u, 1u};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(xs[i]);
        under->setPosition(xs[i], 100);
        EXPECT_EQ(frame(true), draws[i]);
        with_ = surface_->readPixels();
        EXPECT_EQ(frame(false), 2u);
        without_ = surface_->readPixels();
        expectSamePixels();
    }
    EXPECT_TRUE(colorNear(pixelAtPoint(300, 400), kBlackPixel));
}

TEST_F(OcclusionCullTest, HdPicturesAndPartsOfARepeatedPicture) {
    useScale(2.f);
    writePng(fixturePath("hd/checks.png"), 64, 64, [](int x, int y) {
        return ((x / 8 + y / 8) % 2) ? Color4B(200, 40, 40, 255) : Color4B(40, 40, 200, 255);
    });
    writeSolidPng(fixturePath("hd/dot.png"), 10, 10, Color4B(255, 255, 0, 255));
    RefPtr<Node> root(Node::create());
    Sprite* dot = addSprite(root.get(), "dot.png", 40, 40);
    Sprite* checks = addSprite(root.get(), "checks.png", 0, 0);
    checks->getTexture()->setTexParameters(TexParams::linearRepeat());
    checks->setTextureRect(Rect(0, 0, 320, 480));  // tiled over the frame
    ASSERT_NE(dot, nullptr);
    unsigned with = 0, without = 0;
    drawBoth(root.get(), with, without);
    EXPECT_EQ(without, 2u);
    EXPECT_EQ(with, 1u);
    expectSamePixels();
}

}  // namespace
