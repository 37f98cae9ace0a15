// An offscreen GLES2 frame of a running game: the HUD, the fire and the
// swipe trail each show where they belong. Every check compares the frame
// with the same frame drawn without one of them, so it holds whatever the
// generated pictures look like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "Classes/play/Ball.h"
#include "Classes/play/Control.h"
#include "Classes/screens/FillBar.h"
#include "Classes/screens/GameScreenUI.h"
#include "Classes/screens/nodes/ParticleFire.h"
#include "GameScreenFixture.h"
#include "platform/headless/AutoplayBot.h"
#include "engine/label/LabelBMFont.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "libs/kvdraw/KvDrawing.h"

namespace {

using engine::Rect;
using engine::Vec2;

class GameFramePixelsTest : public skykick::test::GameScreenFixture {
protected:
    void SetUp() override {
        surface = engine::OffscreenSurface::create(320, 480);
        ASSERT_TRUE(surface) << "offscreen EGL (Mesa, surfaceless) is needed for the frame test";
        ASSERT_TRUE(surface->makeCurrent());
        renderer = engine::createRenderer(engine::RendererKind::GLES2);
        startScreen(false);
        surface->attachToDirector(1.f);
    }
    void TearDown() override {
        GameScreenFixture::TearDown();
        renderer.reset();
        surface.reset();
    }
    std::vector<uint8_t> draw() {
        surface->makeCurrent();
        engine::Director* d = engine::Director::getInstance();
        d->setRenderer(renderer.get());
        d->drawScene();
        d->setRenderer(nullptr);
        return surface->readPixels();
    }
    // Pixels of the design rectangle (y up) whose colour differs by more than
    // a rounding step between two frames.
    static int changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                       const Rect& r) {
        int count = 0;
        for (int y = std::max(0, int(r.getMinY())); y < std::min(480, int(r.getMaxY())); ++y)
            for (int x = std::max(0, int(r.getMinX())); x < std::min(320, int(r.getMaxX())); ++x) {
                size_t i = (static_cast<size_t>(479 - y) * 320 + x) * 4;
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
                if (d > 8) ++count;
            }
        return count;
    }
    ParticleFire* fire() {
        for (engine::Node* child : screen->getWorldNode()->getChildren())
            if (auto* f = dynamic_cast<ParticleFire*>(child)) return f;
        return nullptr;
    }

    std::unique_ptr<engine::OffscreenSurface> surface;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(GameFramePixelsTest, ARunningGameShowsTheHudTheFireAndTheTrail) {
    for (int i = 0; i < 60; ++i) frame();  // the ball settles on the floor
    Vec2 ball = screen->getBall()->getPosition() + screen->getWorldNode()->getPosition();

    // A quick swipe straight up through the ball; the finger stays down.
    const float x = ball.x;
    touches()->touchBegan(1, Vec2(x, ball.y - 70));
    for (int i = 1; i <= 6; ++i) {
        touches()->touchMoved(1, Vec2(x, ball.y - 70 + 25 * i));
        frame();
    }
    ASSERT_TRUE(screen->getGameState().getGameStarted()) << "the swipe kicked the ball";
    for (int i = 0; i < 10; ++i) frame();
    screen->getGameScreenUI()->setDistance(1234);

    std::vector<uint8_t> full = draw();

    // HUD: the score in the top-left corner and the charge bar in the
    // bottom-right one.
    GameScreenUI* hud = screen->getGameScreenUI();
    hud->setVisible(false);
    std::vector<uint8_t> noHud = draw();
    hud->setVisible(true);
    Rect score = hud->getScoreLabel()->getBoundingBox();
    EXPECT_NEAR(score.getMinX(), 10.f, 1e-3f);
    EXPECT_GT(changed(full, noHud, score), 100);
    EXPECT_GT(changed(full, noHud, Rect(200, 0, 120, 60)), 100);
    EXPECT_EQ(changed(full, noHud, Rect(120, 150, 80, 200)), 0)
        << "the middle of the screen has no HUD";

    // The charge bar fills from its left end.
    FillBar* bar = hud->getFillBar();
    Rect barBox = bar->getBoundingBox();
    bar->setFillPercent(50);
    std::vector<uint8_t> halfBar = draw();
    bar->setFillPercent(100);
    std::vector<uint8_t> fullBar = draw();
    bar->setFillPercent(0);
    std::vector<uint8_t> emptyBar = draw();
    Rect leftHalf(barBox.getMinX(), barBox.getMinY(), barBox.size.width / 2, barBox.size.height);
    Rect rightHalf(barBox.getMidX() + 4, barBox.getMinY(), barBox.size.width / 2 - 4,
                   barBox.size.height);
    EXPECT_GT(changed(halfBar, emptyBar, leftHalf), 100);
    EXPECT_EQ(changed(halfBar, emptyBar, rightHalf), 0);
    EXPECT_GT(changed(fullBar, emptyBar, rightHalf), 100);

    // Fire: along the whole bottom edge, warm coloured.
    ParticleFire* flames = fire();
    ASSERT_NE(flames, nullptr);
    flames->setVisible(false);
    std::vector<uint8_t> noFire = draw();
    flames->setVisible(true);
    EXPECT_GT(changed(full, noFire, Rect(0, 0, 80, 40)), 100);
    EXPECT_GT(changed(full, noFire, Rect(240, 0, 80, 40)), 100);
    EXPECT_EQ(changed(full, noFire, Rect(0, 200, 320, 280)), 0) << "the fire stays at the bottom";
    long red = 0, blue = 0;
    for (int y = 0; y < 30; ++y)
        for (int px = 0; px < 320; ++px) {
            size_t i = (static_cast<size_t>(479 - y) * 320 + px) * 4;
            red += full[i];
            blue += full[i + 2];
        }
    EXPECT_GT(red, blue * 3 / 2) << "fire is warm";

    // Trail: along the finger's path, over the ball.
    KvDrawing* trail = screen->getControl()->getDrawing();
    ASSERT_NE(trail, nullptr);
    trail->setVisible(false);
    std::vector<uint8_t> noTrail = draw();
    trail->setVisible(true);
    Vec2 finger(x, ball.y - 70 + 25 * 6);
    EXPECT_GT(changed(full, noTrail, Rect(finger.x - 15, finger.y - 60, 30, 60)), 50);
    EXPECT_EQ(changed(full, noTrail, Rect(0, 300, x - 40, 180)), 0)
        << "nothing drawn away from the path";
}

// What the batches keep from frame to frame (their sprites' corners) is
// worked out again only under a marked node: a game played by the bot
// (coins taken, bombs falling, the camera following the ball) drawn as kept
// and then drawn again with every node marked gives the same frame.
TEST_F(GameFramePixelsTest, ABotGameDrawsAsIfNothingWereKept) {
    std::function<void(engine::Node*)> markAll = [&](engine::Node* node) {
        node->markShapeChanged();
        for (engine::Node* child : node->getChildren()) markAll(child);
    };
    skykick::headless::AutoplayBot bot;
    int differing = 0;
    for (int i = 0; i < 1500 && !screen->getGameState().getGameFinished(); ++i) {
        bot.beforeFrame(screen);
        frame();
        if (i % 10 != 0) continue;
        std::vector<uint8_t> kept = draw();
        markAll(engine::Director::getInstance()->getRunningScene());
        if (kept != draw()) ++differing;
    }
    EXPECT_GT(bot.getSwipes(), 3) << "the bot played";
    EXPECT_EQ(differing, 0);
}

}  // namespace
