// Bitmap-font and TrueType labels: layout in points, and the glyphs drawn
// where the layout puts them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/label/LabelBMFont.h"
#include "engine/label/LabelTTF.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

using namespace engine;
using namespace skykick::test;

namespace {

constexpr uint32_t kBlack = 0x000000FF;

// A font of two solid white glyphs: 'A' 10x20 (advance 12), 'B' 8x20
// (advance 10), and a space of advance 6; lines 24 pixels apart.
const char* const kFont =
    "info face=\"Blocks\" size=20\n"
    "common lineHeight=24 base=20 scaleW=64 scaleH=32 pages=1\n"
    "page id=0 file=\"blocks.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=16 y=0 width=8 height=20 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n";

class LabelDrawTest : public GLRenderTest {
protected:
    void SetUp() override {
        GLRenderTest::SetUp();
        writeFile(fixturePath("blocks.fnt"), kFont);
        writePng(fixturePath("blocks.png"), 64, 32, [](int x, int y) {
            bool glyph = y < 20 && (x < 10 || (x >= 16 && x < 24));
            return glyph ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
        });
    }
};

TEST_F(LabelDrawTest, GlyphsCoverTheirPlaces) {
    RefPtr<LabelBMFont> label(LabelBMFont::create("AB", "blocks.fnt"));
    EXPECT_EQ(label->getContentSize(), Size(22, 24));
    label->setAnchorPoint(Vec2());
    label->setPosition(50, 100);
    EXPECT_EQ(drawFrame(label.get()), 1u);
    // 'A' covers x 51..61, y 102..122; 'B' x 62..70.
    EXPECT_TRUE(colorNear(pixelAtPoint(55, 110), rgba(255, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(51, 102), rgba(255, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(60, 121), rgba(255, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(65, 110), rgba(255, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(61, 110), kBlack));
    EXPECT_TRUE(colorNear(pixelAtPoint(50, 110), kBlack));
    EXPECT_TRUE(colorNear(pixelAtPoint(71, 110), kBlack));
    EXPECT_TRUE(colorNear(pixelAtPoint(55, 101), kBlack));
    EXPECT_TRUE(colorNear(pixelAtPoint(55, 123), kBlack));

    // Colour and opacity tint every glyph.
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(128);
    drawFrame(label.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(55, 110), rgba(128, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(65, 110), rgba(128, 0, 0)));
}

TEST_F(LabelDrawTest, SetStringResizesAtOnce) {
    RefPtr<LabelBMFont> label(LabelBMFont::create("A", "blocks.fnt"));
    EXPECT_EQ(label->getContentSize(), Size(12, 24));
    label->setString("ABA");
    EXPECT_EQ(label->getContentSize(), Size(34, 24));
    label->setString("A\nA");
    EXPECT_EQ(label->getContentSize(), Size(12, 48));
}

// A label set from text to text lays each out as a fresh label would: a
// text that starts as the last one did is laid out only from where they
// part, which must not show (kerning across the seam, a glyph the font
// lacks, a shorter or longer text, a line break and back).
TEST_F(LabelDrawTest, EachNewTextLaysOutAsAFreshLabelWould) {
    writeFile(fixturePath("kerned.fnt"), std::string(kFont) + "kernings count=2\n"
                                                              "kerning first=65 second=66 amount=-3\n"
                                                              "kerning first=66 second=65 amount=2\n");
    // Under a parent that fades it: the kept glyphs keep their colour only
    // while it is still the displayed one.
    RefPtr<Node> fade(Node::create()), freshFade(Node::create());
    fade->setCascadeOpacityEnabled(true), freshFade->setCascadeOpacityEnabled(true);
    LabelBMFont* label = LabelBMFont::create("AB A", "kerned.fnt");
    fade->addChild(label);
    const char* const texts[] = {"AB AB", "AB AA", "AB A", "AB AAB", "ABZAB", "ABZBA", "AB", "", "B",
                                 "BA BA", "BA\nBA", "BA BA", "BA B", "AB AB AB AB", "AB AB BA AB"};
    uint8_t opacity = 255;
    for (const char* text : texts) {
        if (std::strlen(text) % 3 == 0) fade->setOpacity(opacity -= 40), freshFade->setOpacity(opacity);
        label->setString(text);
        LabelBMFont* fresh = LabelBMFont::create(text, "kerned.fnt");
        freshFade->removeAllChildren();
        freshFade->addChild(fresh);
        fresh->setOpacity(255);  // its colours laid on under the fade
        EXPECT_EQ(label->getContentSize(), fresh->getContentSize()) << text;
        ASSERT_EQ(label->getGlyphCount(), fresh->getGlyphCount()) << text;
        for (size_t i = 0; i < fresh->getGlyphCount(); ++i)
            EXPECT_EQ(std::memcmp(&label->getGlyphQuad(i), &fresh->getGlyphQuad(i), sizeof(Quad)), 0)
                << text << " glyph " << i;
    }
}

// A character the font has no glyph for is left out of the layout and
// logged once a font, however often and with whatever lacking characters
// its labels are set.
TEST_F(LabelDrawTest, ACharacterTheFontLacksIsLeftOutAndLoggedOnce) {
    writeFile(fixturePath("lacking.fnt"), kFont);
    std::vector<std::string> warnings;
    setLevelLogSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    RefPtr<LabelBMFont> label(LabelBMFont::create("A\xc3\xa9" "B", "lacking.fnt"));  // "AéB"
    label->setString("A\xc3\xa9");
    label->setString("A\xc3\xa9" "B\tBZ");
    RefPtr<LabelBMFont> other(LabelBMFont::create("Z", "lacking.fnt"));
    setLevelLogSink(nullptr);
    EXPECT_EQ(label->getGlyphCount(), 3u);
    EXPECT_EQ(label->getContentSize(), Size(32, 24));
    EXPECT_EQ(other->getGlyphCount(), 0u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("lacking.fnt has no glyph for U+00E9"), std::string::npos) << warnings[0];
}

// A font whose page is missing beside it draws nothing, even where a page of
// that name lies further on the search path (the normal set's sheet behind
// the hd font, its glyphs elsewhere): said once.
TEST_F(LabelDrawTest, AFontWhosePageIsMissingBesideItDrawsNothing) {
    std::string font = kFont;
    font.replace(font.find("blocks.png"), 10, "gone-page.png");
    writeFile(fixturePath("paged.fnt"), font);
    writePng(fixturePath("behind/gone-page.png"), 64, 32, [](int, int) { return Color4B(255, 255, 255, 255); });
    FileUtils::getInstance()->addSearchPath(fixturePath("behind/"));
    std::vector<std::string> warnings;
    setLevelLogSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    RefPtr<LabelBMFont> label(LabelBMFont::create("AB", "paged.fnt"));
    RefPtr<LabelBMFont> again(LabelBMFont::create("BA", "paged.fnt"));
    setLevelLogSink(nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getGlyphCount(), 0u);
    EXPECT_EQ(drawFrame(label.get()), 0u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("gone-page.png is missing"), std::string::npos) << warnings[0];
}

struct WrapCase {
    const char* text;
    float width;
    TextAlignment alignment;
    Size size;
    float lastGlyphLeft;  // x of the last glyph's left edge
};

class LabelWrapTest : public LabelDrawTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LabelWrapTest, WrapsAndAligns) {
    const WrapCase& c = GetParam();
    RefPtr<LabelBMFont> label(LabelBMFont::create(c.text, "blocks.fnt", c.width, c.alignment));
    EXPECT_EQ(label->getContentSize(), c.size);
    ASSERT_GT(label->getGlyphCount(), 0u);
    EXPECT_FLOAT_EQ(label->getGlyphQuad(label->getGlyphCount() - 1).bl.position.x, c.lastGlyphLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelWrapTest,
    ::testing::Values(
        // "AB AB" fits 60 on one line: 22 + 6 + 22.
        WrapCase{"AB AB", 60.f, TextAlignment::Left, Size(50, 24), 40.f},
        // At 30 each word gets its line; the space before the break is dropped.
        WrapCase{"AB AB AB", 30.f, TextAlignment::Left, Size(22, 72), 12.f},
        // A word wider than the limit stays whole.
        WrapCase{"ABABAB", 10.f, TextAlignment::Left, Size(66, 24), 56.f},
        // Lines align against the widest: "A" (12) centred under "AB" (22).
        WrapCase{"AB\nA", 0.f, TextAlignment::Center, Size(22, 48), 6.f},
        WrapCase{"AB\nA", 0.f, TextAlignment::Right, Size(22, 48), 11.f}));

TEST_F(LabelDrawTest, HdFontAtScaleTwoHasTheSamePointSize) {
    // The hd font is the same font at twice the pixels.
    writeFile(fixturePath("hd/blocks.fnt"),
              "common lineHeight=48 base=40 scaleW=128 scaleH=64 pages=1\n"
              "page id=0 file=\"blocks.png\"\n"
              "char id=65 x=0 y=0 width=20 height=40 xoffset=2 yoffset=4 xadvance=24 page=0\n");
    writeSolidPng(fixturePath("hd/blocks.png"), 128, 64, Color4B(255, 255, 255, 255));
    useScale(2.f);
    RefPtr<LabelBMFont> label(LabelBMFont::create("AA", "blocks.fnt"));
    EXPECT_EQ(label->getContentSize(), Size(24, 24));
}

TEST_F(LabelDrawTest, TrueTypeLabelsFallBackAndKeepTheirBox) {
    // A system font name falls back to a font file of ours.
    RefPtr<LabelTTF> named(LabelTTF::create("Hello", "Thonburi", 20));
    EXPECT_FALSE(named->getResolvedFontPath().empty());
    EXPECT_GT(named->getContentSize().width, 20.f);
    EXPECT_GT(named->getContentSize().height, 15.f);

    // Empty text and an empty font name make an empty label that draws nothing.
    RefPtr<LabelTTF> empty(LabelTTF::create("", "", 10));
    EXPECT_EQ(empty->getContentSize(), Size());
    auto null = createRenderer(RendererKind::Null);
    null->beginFrame();
    empty->visit(*null, AffineTransform::identity());
    EXPECT_EQ(null->getDrawCallCount(), 0u);
    empty->setString("now");
    EXPECT_GT(empty->getContentSize().width, 0.f);

    // With a box the content size is the box, and the text stays inside it.
    RefPtr<LabelTTF> boxed(LabelTTF::create("Some words that wrap", "fonts/markerfeltnormal.ttf", 14,
                                            Size(110, 57), TextAlignment::Left, VerticalTextAlignment::Center));
    EXPECT_EQ(boxed->getContentSize(), Size(110, 57));
    boxed->setColor(Color3B(0, 255, 0));
    boxed->setAnchorPoint(Vec2());
    boxed->setPosition(100, 200);
    drawFrame(boxed.get());
    std::vector<uint8_t> pixels = surface_->readPixels();
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * 320 + size_t(x)) * 4];
            if (p[1] < 64) continue;
            EXPECT_LT(p[0], 8);  // green only
            bool inBox = x >= 100 && x < 210 && (480 - y) > 200 && (480 - y) <= 257;
            (inBox ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

// The frame's pixels in a rectangle of points (x, y from the bottom left).
std::vector<uint32_t> region(OffscreenSurface& surface, int x, int y, int width, int height) {
    std::vector<uint32_t> out;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) out.push_back(surface.pixelAt(x + col, 480 - 1 - (y + row)));
    return out;
}

TEST_F(LabelDrawTest, TrueTypeLabelsShareATextPageAndNewTextShowsAtOnce) {
    const char* font = "fonts/markerfeltnormal.ttf";
    auto place = [](Node* parent, const char* text, float x, float y) {
        LabelTTF* label = LabelTTF::create(text, "fonts/markerfeltnormal.ttf", 20);
        label->setAnchorPoint(Vec2());
        label->setPosition(x, y);
        parent->addChild(label);
        return label;
    };
    // Alone on the frame: "World" at (10, 300).
    RefPtr<Node> alone(Node::create());
    place(alone.get(), "World", 10, 300);
    drawFrame(alone.get());
    const std::vector<uint32_t> world = region(*surface_, 10, 300, 80, 30);
    size_t lit = 0;
    for (uint32_t p : world) lit += (p >> 8) != 0;
    EXPECT_GT(lit, 50u);

    // Three labels, their texts in one page: one draw call.
    RefPtr<Node> root(Node::create());
    LabelTTF* hello = place(root.get(), "Hello", 10, 100);
    LabelTTF* other = place(root.get(), "Other", 150, 100);
    place(root.get(), "Third", 150, 300);
    EXPECT_EQ(hello->getTexture(), other->getTexture());
    EXPECT_EQ(drawFrame(root.get()), 1u);

    // New text in a page the GPU holds already: the changed rows are sent
    // and the label shows exactly what a fresh one would.
    hello->setString("World");
    hello->setPosition(10, 300);
    drawFrame(root.get());
    EXPECT_EQ(region(*surface_, 10, 300, 80, 30), world);
    EXPECT_EQ(region(*surface_, 10, 100, 80, 30), std::vector<uint32_t>(80 * 30, kBlack));

    // A text too large for a page keeps a texture of its own.
    RefPtr<LabelTTF> big(LabelTTF::create("Big", font, 200));
    EXPECT_NE(big->getTexture(), hello->getTexture());
    EXPECT_EQ(big->getTexture()->getPixelsHigh(), int(big->getContentSize().height));
}

TEST_F(LabelDrawTest, AHiddenTrueTypeLabelHoldsNoTextPageUntilItIsDrawn) {
    const char* font = "fonts/markerfeltnormal.ttf";
    RefPtr<Node> shown(Node::create());
    LabelTTF* reference = LabelTTF::create("World", font, 20);
    reference->setAnchorPoint(Vec2());
    reference->setPosition(10, 300);
    shown->addChild(reference);
    drawFrame(shown.get());
    const std::vector<uint32_t> world = region(*surface_, 10, 300, 80, 30);

    RefPtr<Node> root(Node::create());
    LabelTTF* hidden = LabelTTF::create("World", font, 20);
    hidden->setAnchorPoint(Vec2());
    hidden->setPosition(10, 300);
    hidden->setVisible(false);
    root->addChild(hidden);
    EXPECT_EQ(hidden->getContentSize(), reference->getContentSize()) << "sized before it is drawn";
    drawFrame(root.get());
    EXPECT_EQ(hidden->getTexture(), nullptr) << "never drawn: no page";

    hidden->setVisible(true);
    drawFrame(root.get());
    EXPECT_NE(hidden->getTexture(), nullptr);
    EXPECT_EQ(region(*surface_, 10, 300, 80, 30), world) << "drawn as one shown at once";
}

}  // namespace
