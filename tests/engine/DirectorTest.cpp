/*
 * Checks how the Director maps a frame to the design resolution, changes scenes, pauses, and asks
 * the renderer to drop idle textures. Scenes and a renderer that log what is done to them make the
 * order and timing of calls visible, while frames are stepped by hand at 1/60 s. The Director is
 * one shared object, so each test puts back what it changed: the frame size, the running scene or
 * the renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

using namespace engine;

namespace {

// With NoBorder the larger of the two frame-to-design ratios is the scale, and the overhang is
// split evenly. For 768x1024 that is max(2.4, 2.133) = 2.4, so 1024 / 2.4 = 426.667 points show
// and (480 - 426.667) / 2 = 26.667 are cut at the bottom.
struct VisibleCase {
    float frameW, frameH;
    Size visible;
    Vec2 origin;
};

class VisibleRect : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleRect, FillsTheScreenKeepingTheAspectRatio) {
    const VisibleCase& c = GetParam();
    Director* d = Director::getInstance();
    d->setFrameSize(c.frameW, c.frameH);
    d->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    EXPECT_NEAR(d->getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(d->getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_NEAR(d->getVisibleOrigin().x, c.origin.x, 1e-3f);
    EXPECT_NEAR(d->getVisibleOrigin().y, c.origin.y, 1e-3f);
    EXPECT_EQ(d->getWinSize(), Size(320, 480));
    // The frame's top-left pixel is the visible rectangle's top-left point.
    Vec2 topLeft = d->convertFramePointToDesign(0, 0);
    EXPECT_NEAR(topLeft.x, c.origin.x, 1e-3f);
    // Frame pixels count down from the top while design points count up, hence origin plus height:
    // 453.333 for the 768x1024 frame.
    EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-3f);
    d->setFrameSize(320, 480);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, VisibleRect,
    ::testing::Values(VisibleCase{320, 480, Size(320, 480), Vec2(0, 0)},
                      VisibleCase{640, 960, Size(320, 480), Vec2(0, 0)},
                      VisibleCase{768, 1024, Size(320, 426.6667f), Vec2(0, 26.6667f)},
                      VisibleCase{1080, 1920, Size(270, 480), Vec2(25, 0)}));

struct Probe : Scene {
    static Probe* make(std::vector<std::string>* log, std::string name) {
        auto* s = new Probe();
        s->init();
        s->log = log;
        s->name = std::move(name);
        s->autorelease();
        return s;
    }
    // Writes to the borrowed log even at destruction, so a test must end the Director before its
    // log goes out of scope.
    ~Probe() override { log->push_back(name + ".destroyed"); }
    void onEnter() override { Scene::onEnter(); log->push_back(name + ".enter"); }
    void onExit() override { log->push_back(name + ".exit"); Scene::onExit(); }
    std::vector<std::string>* log;
    std::string name;
};

TEST(Director, CrossFadeKeepsBothScenesOnStageThenReleasesTheOldOne) {
    std::vector<std::string> log;
    Director* d = Director::getInstance();
    d->runWithScene(Probe::make(&log, "menu"));
    Probe* game = Probe::make(&log, "game");
    d->replaceScene(TransitionCrossFade::create(0.5f, game));
    d->mainLoop(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"menu.enter", "game.enter"}));
    // The fade lasts 30 frames. These bring the total to 21, still inside it; the next 15 bring it
    // to 36, after which the old scene has left and been freed.
    for (int i = 0; i < 20; ++i) d->mainLoop(1.f / 60);
    EXPECT_EQ(log.size(), 2u);  // mid-fade: both still on stage
    for (int i = 0; i < 15; ++i) d->mainLoop(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"menu.enter", "game.enter", "menu.exit",
                                             "menu.destroyed"}));
    // The fade is itself a scene, and must have handed over to the one it wrapped.
    EXPECT_EQ(d->getRunningScene(), game);
    EXPECT_TRUE(game->isRunning());
    d->end();
    EXPECT_EQ(log.back(), "game.destroyed");
}

TEST(Director, PauseFreezesTheSchedulerAndStopAnimationSkipsFrames) {
    Director* d = Director::getInstance();
    Scene* s = Scene::create();
    d->runWithScene(s);
    int updates = 0;
    s->schedule([&](float) { ++updates; }, 0.f, "count");
    d->mainLoop(1.f / 60);
    d->pause();
    d->mainLoop(1.f / 60);
    d->resume();
    d->stopAnimation();
    unsigned long frames = d->getTotalFrames();
    d->mainLoop(1.f / 60);
    EXPECT_EQ(d->getTotalFrames(), frames);
    d->startAnimation();
    d->mainLoop(1.f / 60);
    // Of the four loops only the first and last count: the second is paused, the third skipped
    // altogether. Resuming before the stop makes the third loop test the stop alone.
    EXPECT_EQ(updates, 2);
    d->end();
}

// Asked, once each new scene has been on show for a while, to let go of the
// pictures that scene did not draw.
class IdleTextureProbe : public NullRenderer {
public:
    size_t releaseTexturesIdleFor(unsigned long frames) override {
        // Reports nothing freed; only the request and its argument matter here.
        asked.push_back(frames);
        return 0;
    }
    std::vector<unsigned long> asked;
};

TEST(Director, ASettledSceneLetsGoOfThePicturesItDoesNotDraw) {
    Director* d = Director::getInstance();
    IdleTextureProbe renderer;
    d->setRenderer(&renderer);
    d->runWithScene(Scene::create());
    // Gives the number of the frame in which the next request came, counted from 1, so 0 is free
    // to mean none within 200 frames.
    auto framesUntilAsked = [&] {
        size_t before = renderer.asked.size();
        for (int frame = 1; frame <= 200; ++frame) {
            d->mainLoop(1.f / 60);
            if (renderer.asked.size() > before) return frame;
        }
        return 0;
    };
    int first = framesUntilAsked();
    EXPECT_GE(first, 20);
    EXPECT_LE(first, 40);
    EXPECT_EQ(framesUntilAsked(), 0);  // once per scene, not every frame
    // A cross-fade is two changes: the fade, then the new scene, which settles.
    d->replaceScene(TransitionCrossFade::create(0.5f, Scene::create()));
    int afterFade = framesUntilAsked();
    // The wait starts anew when the 30-frame fade ends, less 5 frames of slack. If `first` is 30,
    // the request must come after frame 55; a wait counted from the start of the fade would end
    // near 30.
    EXPECT_GT(afterFade, 30 + first - 5);
    ASSERT_EQ(renderer.asked.size(), 2u);
    EXPECT_EQ(renderer.asked[0], renderer.asked[1]);
    EXPECT_GE(renderer.asked[0], 20u);
    d->end();
    // The renderer is a local of this test, so the Director must drop its pointer before the test
    // returns.
    d->setRenderer(nullptr);
}

}  // namespace
