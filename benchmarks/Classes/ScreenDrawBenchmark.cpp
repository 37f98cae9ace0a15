// Draw calls per screen, and a drawn game frame beside the fill-rate floor.
//
//   BM_DrawCallsPerScreen  the game as a player walks it (loading, main menu,
//                          shop, back, a game played by the bot to its end
//                          panel), twice, drawn by the renderer that joins
//                          commands; counters: the median draw calls of each
//                          steady screen and the most of any cross-fade
//                          frame, the larger of the two walks. The
//                          null backend decides draw calls exactly as GLES2
//                          does (same batcher), so no GL is needed here.
//   BM_GameFrameDrawn      one game frame drawn offscreen at 640 x 960 on
//                          GLES2 (llvmpipe here), flushed and read back;
//                          each one follows a floor frame of the same
//                          target (clear, flush, read back), and the
//                          counter `over_floor` is the ratio of the two
//                          sums, so both meet the same load of the machine
//   BM_FillRateFloor       the floor alone
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Director.h"
#include "Classes/GameApp.h"
#include "Classes/screens/GameScreen.h"
#include "engine/base/Clock.h"
#include "engine/base/DeviceRandom.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "platform/headless/AutoplayBot.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void setUpFiles() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string dir =
        (std::filesystem::temp_directory_path() / ("skykick-screen-benchmark-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setWritablePath(dir);
    const char* res = std::getenv("SKYKICK_RESOURCES");
    engine::FileUtils::getInstance()->addSearchPath(res && *res ? res : SKYKICK_DEFAULT_RESOURCE_DIR);
    engine::fixWallClock(1700000000);
    // The split test draws its variant from the device's generator on a first
    // start, and the variant decides whether the main menu shows the shop
    // tutorial or the friends panel: a fixed sequence keeps the counts the
    // same from run to run (seed 1, as the headless runner's default seed).
    engine::fixDeviceRandom(1);
}

bool inTransition() {
    return dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
}

GameScreen* gameScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || inTransition()) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<GameScreen*>(child)) return screen;
    return nullptr;
}

double median(std::vector<unsigned> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Frames of one screen: steady frames (no fade) and fade frames apart.
struct Walk {
    engine::Renderer* renderer;
    std::vector<unsigned> steady;
    unsigned fadeMost = 0;

    void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    void step() {
        engine::Director::getInstance()->mainLoop(kFrame);
        unsigned draws = renderer->getDrawCallCount();
        if (inTransition()) fadeMost = std::max(fadeMost, draws);
        else steady.push_back(draws);
    }
    // SKYKICK_DRAW_TRACE=1 lists the draw calls of the last frame of each screen.
    void trace(const char* screen) const {
        if (!std::getenv("SKYKICK_DRAW_TRACE")) return;
        auto* null = static_cast<engine::NullRenderer*>(renderer);
        std::fprintf(stderr, "%s:", screen);
        for (const auto& call : null->getFrameCalls()) {
            const std::string& file = call.texture ? call.texture->getSourceFile() : std::string("(colour)");
            std::fprintf(stderr, " %s/%d%s", file.substr(file.find_last_of('/') + 1).c_str(), call.count,
                         call.blend == engine::BlendFunc::premultiplied() ? "" : "+blend");
        }
        std::fprintf(stderr, "\n");
    }
    double take(const char* screen = nullptr) {
        if (screen) trace(screen);
        double m = median(steady);
        steady.clear();
        return m;
    }
};

// The draw calls of one walk through the screens.
struct ScreenDraws {
    double menu = 0, shop = 0, game = 0, endPanel = 0;
    unsigned fade = 0;
};

ScreenDraws walkScreens(engine::Renderer* renderer) {
    engine::Director* d = engine::Director::getInstance();
    ScreenDraws out;
    d->end();
    d->setFrameSize(320, 480);
    d->setRenderer(renderer);
    srand48(1);
    GameApp application;
    application.applicationDidFinishLaunching();
    Walk walk{renderer, {}, 0};
    walk.frames(120);  // loading, then the menu fades in and settles
    walk.take();
    walk.frames(60);
    out.menu = walk.take("menu");
    ::Director::sharedDirector()->onShop();
    walk.frames(90);
    walk.take();
    walk.frames(60);
    out.shop = walk.take("shop");
    ::Director::sharedDirector()->onBackFromShop();
    walk.frames(60);
    walk.take();
    ::Director::sharedDirector()->onPlay();
    walk.frames(45);
    walk.take();
    skykick::headless::AutoplayBot bot;
    for (int i = 0; i < 60 * 60 * 5; ++i) {
        GameScreen* screen = gameScreen();
        bot.beforeFrame(screen);
        walk.step();
        if (screen && screen->getGameState().getGameFinished()) break;
    }
    out.game = walk.take("game");
    // The end panel slides in; then it stands.
    walk.frames(240);
    walk.take();
    walk.frames(60);
    out.endPanel = walk.take("end panel");
    out.fade = walk.fadeMost;
    d->end();
    d->setRenderer(nullptr);
    return out;
}

// Each repetition walks the screens twice: the second time the player has
// played a game (a best score, won coins), and the main menu shows more (the
// leaderboard button). A process's first walk is a first start. Each
// counter is the larger of the two walks, so every repetition reports the
// same figures.
void BM_DrawCallsPerScreen(benchmark::State& state) {
    setUpFiles();
    std::unique_ptr<engine::Renderer> renderer = engine::createRenderer(engine::RendererKind::Null);
    ScreenDraws most;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            ScreenDraws w = walkScreens(renderer.get());
            most.menu = std::max(most.menu, w.menu);
            most.shop = std::max(most.shop, w.shop);
            most.game = std::max(most.game, w.game);
            most.endPanel = std::max(most.endPanel, w.endPanel);
            most.fade = std::max(most.fade, w.fade);
        }
    }
    state.counters["menu_draws"] = most.menu;
    state.counters["shop_draws"] = most.shop;
    state.counters["game_draws"] = most.game;
    state.counters["end_panel_draws"] = most.endPanel;
    state.counters["crossfade_max_draws"] = most.fade;
}
BENCHMARK(BM_DrawCallsPerScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

// A game in steady play drawn on GLES2 at 640 x 960 (hd pictures).
struct DrawnGame {
    std::unique_ptr<engine::OffscreenSurface> surface;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<GameApp> application;
    // The read-back's room, kept: the floor and the frame measure GL, not
    // the allocator's fresh pages.
    std::vector<uint8_t> pixels;
    bool ready = false;
};

DrawnGame& drawnGame() {
    static DrawnGame game;
    if (game.ready) return game;
    setUpFiles();
    engine::Director* d = engine::Director::getInstance();
    d->end();
    // The hd set replaces whatever another benchmark loaded at 320 x 480.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::BMFontConfiguration::purgeCache();
    game.surface = engine::OffscreenSurface::create(640, 960);
    if (!game.surface || !game.surface->makeCurrent()) return game;
    game.surface->attachToDirector(2.f);
    game.renderer = engine::createRenderer(engine::RendererKind::GLES2);
    d->setRenderer(game.renderer.get());
    srand48(1);
    game.application = std::make_unique<GameApp>();
    game.application->applicationDidFinishLaunching();
    for (int i = 0; i < 120; ++i) d->mainLoop(kFrame);
    ::Director::sharedDirector()->onPlay();
    skykick::headless::AutoplayBot bot;
    // Into play: kicked, the fire below, coins above.
    for (int i = 0; i < 60 * 8; ++i) {
        bot.beforeFrame(gameScreen());
        d->mainLoop(kFrame);
    }
    game.ready = gameScreen() != nullptr;
    return game;
}

// The floor: a clear, a flush and a read-back of the game's target. Seconds.
double floorFrame(DrawnGame& game) {
    auto start = std::chrono::steady_clock::now();
    game.renderer->beginFrame();
    game.renderer->endFrame();
    game.surface->readPixels(game.pixels);
    benchmark::DoNotOptimize(game.pixels.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FillRateFloor(benchmark::State& state) {
    DrawnGame& game = drawnGame();
    if (!game.ready) {
        state.SkipWithError("no offscreen GLES2 game");
        return;
    }
    for (auto _ : state) state.SetIterationTime(floorFrame(game));
}
BENCHMARK(BM_FillRateFloor)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseManualTime();

void BM_GameFrameDrawn(benchmark::State& state) {
    DrawnGame& game = drawnGame();
    if (!game.ready) {
        state.SkipWithError("no offscreen GLES2 game");
        return;
    }
    engine::Director* d = engine::Director::getInstance();
    double floorTotal = 0, frameTotal = 0;
    unsigned draws = 0;
    for (auto _ : state) {
        // The floor just before: the load of a shared machine changes from
        // second to second, and the ratio should not.
        floorTotal += floorFrame(game);
        auto start = std::chrono::steady_clock::now();
        d->drawScene();
        game.surface->readPixels(game.pixels);
        benchmark::DoNotOptimize(game.pixels.data());
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frameTotal += frame;
        state.SetIterationTime(frame);
        draws = game.renderer->getDrawCallCount();
    }
    state.counters["draws"] = draws;
    state.counters["floor_us"] = floorTotal / double(state.iterations()) * 1e6;
    state.counters["over_floor"] = floorTotal > 0 ? frameTotal / floorTotal : 0;
}
BENCHMARK(BM_GameFrameDrawn)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
