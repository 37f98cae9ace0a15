// The cost of one game frame in steady play, headless on the null renderer,
// beside a bare Box2D step of the same world; and the heap allocations made
// per frame (global operator new is counted in this program).
//
//   BM_GameFrame        the whole engine frame: the game screen's step
//                       (time scale, generator, physics, sync, camera, score,
//                       red line, bomb detector), the control and its trail,
//                       the HUD and praise, actions, null drawing, pool drain;
//                       frame_over_world_step sets it against the Box2D step
//                       of the same world inside the same frames; timed by
//                       hand around the bot's move and the frame, so a new
//                       game's warm-up and the frame that ends a game stay out
//   BM_GameScreenStep   the game screen's own frame step alone, timed by hand
//                       around each call; beside it the time Box2D reports
//                       for the world step inside that frame (its profile),
//                       and the ratio of the two
//   BM_BareWorldStep    world->Step(1/60, 8, 1) over and over on the world
//                       of a game after its warm-up, no listener; nobody
//                       kicks, so the ball soon drops out and the world
//                       quietens: a lower bound for the step
//
// All three share one game, warmed up once (2400 frames) and played on to
// its end: warming up a new game costs more than most measurements.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "Classes/Director.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/play/Ball.h"
#include "Classes/screens/GameScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "platform/headless/AutoplayBot.h"

namespace {
// Counted by the replaced global allocation functions below.
unsigned long long gAllocations = 0;
// Set around what should allocate nothing: a frame without a finger down,
// the game screen's step.
bool gWatchAllocations = false;

// A place to stop in a debugger ("break unexpectedAllocation") to see who
// allocates there.
__attribute__((noinline)) void unexpectedAllocation(std::size_t size) {
    asm volatile("" : : "r"(size) : "memory");
}

void countAllocation(std::size_t size) {
    ++gAllocations;
    if (gWatchAllocations) unexpectedAllocation(size);
}
}  // namespace

// The replacements pair malloc with free themselves, which GCC cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    countAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    countAllocation(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kFrame = 1.f / 60.f;
// Frames played before measuring: past the first coin column, the first
// refill and the first bombs, into steady play.
constexpr int kWarmUpFrames = 40 * 60;

struct Game {
    GameScreen* screen = nullptr;
    long seed = 1;
    int games = 0;
    skykick::headless::AutoplayBot bot;
    std::unique_ptr<engine::Renderer> renderer;
};

std::string& dataDir() {
    // One folder per process: two runs at once must not clear each other's.
    static std::string dir =
        (std::filesystem::temp_directory_path() / ("skykick-play-benchmark-" + std::to_string(getpid()))).string();
    return dir;
}

// Every game starts from the same profile: a player who has played before
// (no tutorial) with nothing unlocked. A profile that went on from game to
// game would unlock the rocket kick after a few restarts, and its first kick
// alone would then end every warm-up.
void freshProfile() {
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());
    Player::resetSharedPlayerForTesting();
    BallInventory::resetSharedInventoryForTesting();
    Player::sharedPlayer()->setPlayedOneGame(true);
}

void setUpEngine(Game& game) {
    static bool done = false;
    if (!done) {
        std::filesystem::create_directories(dataDir());
        engine::FileUtils::getInstance()->setWritablePath(dataDir());
        const char* res = std::getenv("SKYKICK_RESOURCES");
        engine::FileUtils::getInstance()->addSearchPath(res && *res ? res : SKYKICK_DEFAULT_RESOURCE_DIR);
        engine::fixWallClock(1700000000);
        engine::Director* d = engine::Director::getInstance();
        d->setFrameSize(320, 480);
        d->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        done = true;
    }
    game.renderer = engine::createRenderer(engine::RendererKind::Null);
    engine::Director::getInstance()->setRenderer(game.renderer.get());
}

bool needsNewGame(const Game& game);

// A new game screen played by the bot into steady play. Each game takes the
// next seed; a seed whose warm-up does not end in steady play is passed over
// (a benchmark that restarted on every iteration would never finish).
void startGame(Game& game) {
    constexpr int kMaxTries = 20;
    engine::Director* d = engine::Director::getInstance();
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        d->end();
        freshProfile();
        srand48(game.seed++);
        engine::Scene* scene = GameScreen::scene();
        d->runWithScene(scene);
        game.screen = dynamic_cast<GameScreen*>(scene->getChildren().front());
        game.bot.reset();
        ++game.games;
        for (int i = 0; i < kWarmUpFrames && !game.screen->getGameState().getGameFinished(); ++i) {
            game.bot.beforeFrame(game.screen);
            d->mainLoop(kFrame);
        }
        if (!needsNewGame(game)) return;
    }
    std::fprintf(stderr, "play benchmark: no seed led into steady play\n");
    std::abort();
}

// A game is played on until it ends: the ball climbing ever higher above the
// red line is still steady play.
bool needsNewGame(const Game& game) {
    return !game.screen || game.screen->getGameState().getGameFinished();
}

// One game, warmed up once and shared by every benchmark, run and
// repetition; a benchmark that spoils it (the bare world step) drops it and
// the next one starts a new game.
Game& sharedGame() {
    static Game game;
    static bool engineReady = false;
    if (!engineReady) {
        setUpEngine(game);
        engineReady = true;
    }
    if (needsNewGame(game)) startGame(game);
    return game;
}

void BM_GameFrame(benchmark::State& state) {
    Game& game = sharedGame();
    engine::Director* d = engine::Director::getInstance();
    engine::TouchDispatcher* touches = d->getTouchDispatcher();
    unsigned long long allocations = 0, frames = 0, framesWithAllocations = 0;
    unsigned long long fingerlessAllocations = 0, fingerlessFrames = 0;
    double frameSeconds = 0, worldStepSeconds = 0;
    for (auto _ : state) {
        if (needsNewGame(game)) startGame(game);
        unsigned long long before = gAllocations;
        bool finger = touches->getActiveTouchCount() > 0;
        long swipes = game.bot.getSwipes();
        auto start = std::chrono::steady_clock::now();
        game.bot.beforeFrame(game.screen);
        finger = finger || touches->getActiveTouchCount() > 0 || game.bot.getSwipes() != swipes;
        gWatchAllocations = !finger;
        auto frameStart = std::chrono::steady_clock::now();
        d->mainLoop(kFrame);
        auto end = std::chrono::steady_clock::now();
        gWatchAllocations = false;
        // The frame that ends the game (profile saved to disk, end panel
        // built) is not steady play: it counts as no time and no frame.
        if (game.screen->getGameState().getGameFinished()) {
            state.SetIterationTime(0);
            continue;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        frameSeconds += std::chrono::duration<double>(end - frameStart).count();
        // The bare Box2D step of this very world, as Box2D times it inside
        // the frame: what the whole frame is set against.
        worldStepSeconds += game.screen->getWorld()->GetProfile().step / 1000.0;
        unsigned long long made = gAllocations - before;
        allocations += made;
        framesWithAllocations += made > 0;
        ++frames;
        // A finger on the screen draws the trail of its swipe, a new line
        // object per touch; every other frame should allocate nothing.
        if (!finger) {
            fingerlessAllocations += made;
            ++fingerlessFrames;
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["frames_allocating_pct"] = 100.0 * framesWithAllocations / frames;
    state.counters["games"] = game.games;
    state.counters["allocs_per_frame_no_finger"] =
        fingerlessFrames ? static_cast<double>(fingerlessAllocations) / fingerlessFrames : 0;
    state.counters["bodies"] = game.screen->getWorld()->GetBodyCount();
    state.counters["world_step_us"] = worldStepSeconds / double(frames) * 1e6;
    state.counters["frame_over_world_step"] = worldStepSeconds > 0 ? frameSeconds / worldStepSeconds : 0;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseManualTime();

void BM_GameScreenStep(benchmark::State& state) {
    Game& game = sharedGame();
    unsigned long long allocations = 0, frames = 0;
    double stepSeconds = 0, worldStepSeconds = 0;
    for (auto _ : state) {
        if (needsNewGame(game)) startGame(game);
        unsigned long long before = gAllocations;
        gWatchAllocations = true;
        auto start = std::chrono::steady_clock::now();
        game.screen->update(kFrame);
        auto end = std::chrono::steady_clock::now();
        gWatchAllocations = false;
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        stepSeconds += seconds;
        // Box2D times its own Step: the bare step of this very world in this
        // very state (with the screen's contact callbacks, which only set
        // flags), the fairest thing to compare the frame step with.
        worldStepSeconds += game.screen->getWorld()->GetProfile().step / 1000.0;
        // The frame that ends the game (profile saved, end panel built) is
        // not steady play.
        if (!game.screen->getGameState().getGameFinished()) {
            allocations += gAllocations - before;
            ++frames;
        }
        // The bot and the rest of the frame (control, actions, pool) run
        // outside the measurement (manual timing) so the play goes on as it
        // would.
        game.bot.beforeFrame(game.screen);
        engine::AutoreleasePool::getInstance().drain();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["world_step_us"] = worldStepSeconds / state.iterations() * 1e6;
    state.counters["ratio_to_world_step"] = worldStepSeconds > 0 ? stepSeconds / worldStepSeconds : 0;
}
BENCHMARK(BM_GameScreenStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseManualTime();

void BM_BareWorldStep(benchmark::State& state) {
    Game& game = sharedGame();
    b2World* world = game.screen->getWorld();
    world->SetContactListener(nullptr);
    for (auto _ : state) world->Step(kFrame, 8, 1);
    state.counters["bodies"] = world->GetBodyCount();
    world->SetContactListener(game.screen);
    // The world went on without its screen: the next benchmark needs a new game.
    game.screen = nullptr;
}
BENCHMARK(BM_BareWorldStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
