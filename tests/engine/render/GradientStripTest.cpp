// A picture that is one colour along its rows, painted from vertex colours:
// which rows the facts find flat, and real offscreen frames drawn with and
// without the strip, which must match to a level of rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/FlatRows.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

using namespace engine;
using namespace skykick::test;

namespace {

TEST(FlatRowsTest, TallStacksOfOneColourRowsAndTheirColours) {
    // Columns 4-19: a tall opaque gradient; 36-51: a short stack of flat
    // rows (a stroke, not a sky); 60-75: a tall see-through gradient;
    // every other texel its own colour.
    const int w = 80, h = 90;
    std::vector<uint8_t> rgba(size_t(w * h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[size_t(y * w + x) * 4];
            const bool sky = x >= 4 && x < 20, stroke = x >= 36 && x < 52 && y >= 10 && y < 40, glass = x >= 60 && x < 76;
            p[0] = uint8_t(sky || stroke || glass ? y * 2 : x * 3 + y);
            p[1] = uint8_t(sky ? 255 - y : x * 7);
            p[2] = uint8_t(y / 3);
            p[3] = uint8_t(glass ? 200 : 255);
        }
    FlatRows rows(rgba.data(), w, h);
    struct Case {
        const char* what;
        int x0, y0, x1, y1;
        bool flat;
    } cases[] = {
        {"the tall gradient", 4, 0, 20, 90, true},
        {"a part of it", 8, 30, 12, 35, true},
        {"wider than it", 2, 0, 20, 90, false},
        {"a short stack", 38, 12, 50, 38, false},
        {"see-through", 62, 0, 74, 90, false},
        {"outside the picture", 4, 0, 20, 91, false},
    };
    std::vector<uint32_t> colours;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows.rowColours(c.x0, c.y0, c.x1, c.y1, colours), c.flat);
        if (!c.flat) continue;
        ASSERT_EQ(colours.size(), size_t(c.y1 - c.y0));
        for (int y = c.y0; y < c.y1; ++y) {
            const uint8_t* p = &rgba[size_t(y * w + c.x0) * 4];
            const uint8_t* got = reinterpret_cast<const uint8_t*>(&colours[size_t(y - c.y0)]);
            EXPECT_TRUE(std::equal(p, p + 4, got)) << "row " << y;
        }
    }
}

class GradientStripTest : public GLRenderTest {
protected:
    // Draws `root` with the pass and without it; returns the largest
    // difference of any channel, and the vertices each frame sent.
    int largestDifference(Node* root, unsigned long& withVertices, unsigned long& withoutVertices) {
        drawFrame(root);
        withVertices = renderer_->getVertexCount();
        std::vector<uint8_t> with = surface_->readPixels();
        renderer_->setOcclusionCulling(false);
        drawFrame(root);
        withoutVertices = renderer_->getVertexCount();
        std::vector<uint8_t> without = surface_->readPixels();
        renderer_->setOcclusionCulling(true);
        EXPECT_EQ(with.size(), without.size());
        int most = 0;
        for (size_t i = 0; i < std::min(with.size(), without.size()); ++i)
            most = std::max(most, std::abs(int(with[i]) - int(without[i])));
        return most;
    }
};

TEST_F(GradientStripTest, AScaledSkyLooksTheSameFromVertexColours) {
    // A sky 40 texels across and 80 down, opaque, its colours changing
    // unevenly from row to row, in a sheet-like picture: its last row is
    // repeated once below it, as sheets pad their pieces, and the rows
    // below that are another picture (not flat).
    writePng(fixturePath("sky.png"), 40, 84, [](int x, int y) {
        if (y > 80) return Color4B(uint8_t(x * 6), 0, 0, 255);
        y = std::min(y, 79);
        return Color4B(uint8_t(y * 4), uint8_t(255 - y * y % 97), uint8_t(100 + y / 3), 255);
    });
    RefPtr<Node> root(Node::create());
    Sprite* sky = Sprite::create("sky.png");
    ASSERT_NE(sky, nullptr);
    sky->setAnchorPoint(Vec2());
    root->addChild(sky);
    struct Case {
        const char* what;
        float scale;  // of the frame
        float rows;   // of the picture shown
        float x, y, scaleX, scaleY;
        bool strip;
    } cases[] = {
        {"over the frame", 1.f, 80, 0, 0, 8.f, 6.f, true},
        {"hd, moved by part of a pixel", 2.f, 80, -3.3f, -17.7f, 17.f, 14.1f, true},
        {"its bottom in view", 1.f, 80, 0, 37.25f, 8.f, 9.f, true},
        {"its bottom reads the next picture", 1.f, 81, 0, 37.25f, 8.f, 9.f, false},
        {"too small to pay", 1.f, 80, 10, 10, 1.f, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useScale(c.scale);
        sky->setTextureRect(Rect(0, 0, 40 / c.scale, c.rows / c.scale));  // points
        sky->setPosition(c.x, c.y);
        sky->setScale(c.scaleX, c.scaleY);
        unsigned long with = 0, without = 0;
        EXPECT_LE(largestDifference(root.get(), with, without), 1);
        EXPECT_EQ(without, 4u);
        EXPECT_EQ(with > 4u, c.strip);
    }

    // A gradient with one texel out of line in view: drawn from the texture.
    writePng(fixturePath("speck.png"), 40, 100, [](int x, int y) {
        return Color4B(uint8_t(y * 2), uint8_t(x == 20 && y == 70 ? 0 : 200), 50, 255);
    });
    Sprite* speck = Sprite::create("speck.png");
    ASSERT_NE(speck, nullptr);
    speck->setAnchorPoint(Vec2());
    speck->setScale(8.f);
    root->addChild(speck);
    unsigned long with = 0, without = 0;
    useScale(1.f);
    sky->setVisible(false);
    EXPECT_EQ(largestDifference(root.get(), with, without), 0);
    EXPECT_EQ(with, 4u);
}

}  // namespace
