#include <gtest/gtest.h>

#include "engine/render/RenderFixture.h"
#include "engine/render/TextureCache.h"
#include "libs/kvdraw/KvCRSpline.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/SlashLine.h"

using engine::Point;
using skykick::test::GLRenderTest;

namespace {

// The kick control's trail: smoothed, 24 points wide, white, with the game's
// brush and end-point pictures; a vertical swipe up the middle of the screen.
SlashLine* swipeUp(KvDrawing* drawing, float redLineY) {
    SlashLine* trail = SlashLine::create();
    trail->setSmoother(KvCRSpline::create());
    trail->setLineDynamics(nullptr);
    trail->setWidth(24.f);
    trail->setColor(engine::Color4B(255, 255, 255, 255));
    trail->setEndpointTexture(engine::TextureCache::getInstance()->addImage("line-endpoint.png"));
    trail->setBrushTexture(engine::TextureCache::getInstance()->addImage("line.png"));
    drawing->addElement(trail);
    for (int i = 0; i <= 18; ++i)
        trail->addPoint(Point(160.f, 60.f + 20.f * float(i)), 0.01f * float(i));
    trail->setUsesRedLine(true);
    trail->setRedLinePos(Point(0.f, redLineY));
    trail->removeBeforeTime(-1.f);  // re-meshes with the red line, keeps every point
    return trail;
}

bool isRed(uint32_t p) {
    return (p >> 24) > 200 && ((p >> 16) & 0xFF) < 40 && ((p >> 8) & 0xFF) < 40;
}
bool isWhite(uint32_t p) {
    return (p >> 24) > 200 && ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200;
}
bool isBlack(uint32_t p) {
    return (p >> 24) < 10 && ((p >> 16) & 0xFF) < 10 && ((p >> 8) & 0xFF) < 10;
}

class SlashLineRender : public GLRenderTest, public ::testing::WithParamInterface<float> {};

TEST_P(SlashLineRender, TrailIsRedAboveTheRedLineAndWhiteBelow) {
    const float redLineY = GetParam();
    KvDrawing* drawing = KvDrawing::create();
    swipeUp(drawing, redLineY);
    EXPECT_EQ(drawFrame(drawing), 2u);  // the ribbon, then both caps
    for (float y : {110.f, 150.f, 200.f, 230.f, 260.f, 300.f, 340.f, 380.f}) {
        const uint32_t p = pixelAtPoint(160.f, y);
        if (y >= redLineY + 10.f) {
            EXPECT_TRUE(isRed(p)) << std::hex << p << " at y " << std::dec << y;
        } else if (y <= redLineY - 10.f) {
            EXPECT_TRUE(isWhite(p)) << std::hex << p << " at y " << std::dec << y;
        }
    }
    // Beside the ribbon nothing is drawn.
    EXPECT_TRUE(isBlack(pixelAtPoint(200.f, 300.f)));
    EXPECT_TRUE(isBlack(pixelAtPoint(120.f, 150.f)));
}

// The red line across the middle, and above the whole trail.
INSTANTIATE_TEST_SUITE_P(RedLines, SlashLineRender, ::testing::Values(240.f, 470.f));

TEST_F(GLRenderTest, TrailWidthGrowsTowardsTheFingerAndThinsAtTheTip) {
    KvDrawing* drawing = KvDrawing::create();
    swipeUp(drawing, 1000.f);
    drawFrame(drawing);
    auto widthAt = [&](float y) {
        int lit = 0;
        for (float x = 130.f; x <= 190.f; x += 1.f)
            if (!isBlack(pixelAtPoint(x, y))) ++lit;
        return lit;
    };
    const int nearStart = widthAt(100.f), middle = widthAt(250.f), behindFinger = widthAt(390.f);
    EXPECT_LT(nearStart, middle);
    EXPECT_LT(middle, behindFinger);
    EXPECT_GT(behindFinger, 12);  // the texture's soft edges make the lit part narrower than 24
}

}  // namespace
