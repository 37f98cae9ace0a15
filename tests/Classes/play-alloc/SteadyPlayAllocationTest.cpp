// Steady play allocates nothing: after a warm-up, a game played by the bot
// through the real touch dispatch, drawn on the null renderer, makes no heap
// allocation in any frame. The node pool, the reused lists and buffers and the
// labels that keep their glyphs exist for this; an allocation count is
// deterministic, so this is a test and not a benchmark.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/play/Ball.h"
#include "Classes/screens/GameScreen.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "platform/headless/AutoplayBot.h"

namespace {

// Counted by the replaced global allocation functions below while armed.
bool gCounting = false;
bool gStopInDebugger = false;
unsigned long long gAllocations = 0;

// A place to stop in a debugger ("break steadyPlayAllocation") to see who
// allocates in a frame of steady play that must not.
__attribute__((noinline)) void steadyPlayAllocation(std::size_t size) {
    asm volatile("" : : "r"(size) : "memory");
}

void* countedAllocation(std::size_t size) {
    if (gCounting) {
        ++gAllocations;
        if (gStopInDebugger) steadyPlayAllocation(size);
    }
    return std::malloc(size ? size : 1);
}

}  // namespace

// The replacements pair malloc with free themselves, which GCC cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = countedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kFrame = 1.f / 60.f;

class SteadyPlayAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string dir = engine::FileUtils::getInstance()->getWritablePath();
        std::remove((dir + Player::kFileName).c_str());
        Player::resetSharedPlayerForTesting();
        BallInventory::resetSharedInventoryForTesting();
        Player::sharedPlayer()->setPlayedOneGame(true);  // no tutorial
        engine::Director* d = engine::Director::getInstance();
        d->setFrameSize(320, 480);
        d->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        renderer_ = engine::createRenderer(engine::RendererKind::Null);
        d->setRenderer(renderer_.get());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("items.plist");
        srand48(1);
        engine::Scene* scene = GameScreen::scene();
        d->runWithScene(scene);
        screen_ = dynamic_cast<GameScreen*>(scene->getChildren().front());
    }

    void TearDown() override {
        gCounting = false;
        engine::Director::getInstance()->end();
        engine::Director::getInstance()->setRenderer(nullptr);
    }

    struct Frame {
        unsigned long long allocations = 0;
        bool finger = false;  // a finger was down, or went down or up
    };

    /// One frame as the headless runner plays it: the bot's finger, then
    /// the engine's frame. Counts the allocations when asked to.
    Frame frame(bool count) {
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        Frame f;
        const long swipes = bot_.getSwipes();
        f.finger = touches->getActiveTouchCount() > 0;
        gAllocations = 0;
        gCounting = count;
        bot_.beforeFrame(screen_);
        f.finger = f.finger || touches->getActiveTouchCount() > 0 || bot_.getSwipes() != swipes;
        gStopInDebugger = count && !f.finger;
        engine::Director::getInstance()->mainLoop(kFrame);
        gCounting = gStopInDebugger = false;
        f.allocations = gAllocations;
        return f;
    }

    bool playing() const { return !screen_->getGameState().getGameFinished(); }

    std::unique_ptr<engine::Renderer> renderer_;
    skykick::headless::AutoplayBot bot_;
    GameScreen* screen_ = nullptr;
};

// Every frame of flight: physics, generator refills, pickups and bombs,
// sprite sync, camera, score, red line, HUD, praise, bomb indicators, the
// fading trail, drawing and the pool drain. A finger on the screen makes the
// trail of its swipe, a new line object with its lists, by design; those
// frames are left out here.
TEST_F(SteadyPlayAllocationTest, BotPlayMakesNoHeapAllocationPerFrame) {
    // Warm-up: the first kicks, the first coin columns and refills, the first
    // bombs, bursts and praise, so every reused buffer has reached its size.
    constexpr int kWarmUpFrames = 40 * 60;
    constexpr int kSteadyFrames = 60 * 60;
    for (int i = 0; i < kWarmUpFrames && playing(); ++i) frame(false);
    ASSERT_TRUE(playing()) << "the bot lost during the warm-up";
    const int kicksBefore = screen_->getGameState().getKicks();
    const int coinsBefore = screen_->getGameState().getCoinsPickedUp();

    unsigned long long total = 0, fingerAllocations = 0;
    int allocatingFrames = 0, firstAllocatingFrame = -1, played = 0, fingerFrames = 0;
    for (int i = 0; i < kSteadyFrames && playing(); ++i) {
        Frame f = frame(true);
        // The frame that ends the game saves the profile and starts the end
        // panel: not steady play.
        if (!playing()) break;
        ++played;
        if (f.finger) {
            ++fingerFrames;
            fingerAllocations += f.allocations;
            continue;
        }
        total += f.allocations;
        if (f.allocations) {
            if (firstAllocatingFrame < 0) firstAllocatingFrame = i;
            ++allocatingFrames;
        }
    }
    std::printf("steady play: %d frames, %d with a finger (%llu allocations in those)\n", played,
                fingerFrames, fingerAllocations);
    EXPECT_GT(played - fingerFrames, 20 * 60) << "too short a steady phase to mean much";
    EXPECT_GT(screen_->getGameState().getKicks(), kicksBefore) << "the bot kicked no more";
    EXPECT_GT(screen_->getGameState().getCoinsPickedUp(), coinsBefore) << "no pickups in steady play";
    EXPECT_EQ(total, 0u) << allocatingFrames << " frames without a finger allocated, the first at frame "
                         << firstAllocatingFrame << " after the warm-up";
}

}  // namespace
