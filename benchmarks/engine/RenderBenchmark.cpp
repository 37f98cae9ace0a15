// Sprites per second through a batch, as single sprites and through SDL2's
// own renderer (the peer, in the same run); the frame time of a 200-sprite
// scene; the time from process start to a first drawn frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatchNode.h"

using namespace engine;

namespace {

// Measures the cost of drawing the same moving sprites through the engine, batched or one by one,
// and through SDL2's renderer, plus a full Director frame and a cold process start. The contenders
// share one generated picture and one position formula, so they draw matching scenes, and each
// frame ends by reading back a pixel so that the drawing itself is timed. The start-up case runs
// this same executable again with a special flag, which main checks before the benchmark library
// sees the arguments. Benchmarks that cannot get a surface, context or texture are skipped with an
// error.
constexpr int kSpriteCount = 200;
constexpr int kSpriteSide = 32;  // pixels
constexpr const char* kChildFlag = "--first-frame-child";

// Writes the picture on the first call and returns the cached path afterwards, so later calls cost
// no drawing or encoding. The cache lasts for one process: a start-up child that needs the picture
// writes its own copy in a new directory.
std::string spritePicture() {
    static std::string path;
    if (!path.empty()) return path;
    char dir[] = "/tmp/skykick-bench-XXXXXX";
    path = std::string(mkdtemp(dir)) + "/ball.png";
    std::vector<uint8_t> px(size_t(kSpriteSide) * kSpriteSide * 4);
    for (int y = 0; y < kSpriteSide; ++y)
        for (int x = 0; x < kSpriteSide; ++x) {
            uint8_t* p = &px[(size_t(y) * kSpriteSide + size_t(x)) * 4];
            int dx = x - kSpriteSide / 2, dy = y - kSpriteSide / 2;
            // Opaque inside a circle of radius 16 centred on (16, 16). The comparison is strict:
            // in the middle row x = 0 gives dx = -16 and 256 < 256 fails, while x = 31 gives 225
            // and passes.
            bool in = dx * dx + dy * dy < (kSpriteSide / 2) * (kSpriteSide / 2);
            p[0] = 240;
            // Shades from 120 in the top row to 120 + 31 * 4 = 244 in the last, which still fits a
            // byte.
            p[1] = uint8_t(120 + y * 4);
            p[2] = 40;
            p[3] = in ? 255 : 0;
        }
    Image image;
    image.initWithRgba(std::move(px), kSpriteSide, kSpriteSide);
    image.saveToPng(path);
    return path;
}

// Spreads the sprites and moves them a little every frame, without random numbers, so every run
// draws the same thing. For i = 10, frame = 5: x = 16 + 375 % 288 = 103 and y = 16 + 540 % 448 =
// 108. Centres stay within 16..303 and 16..463, so an unrotated 32-pixel sprite fits inside
// 320x480. Both arguments must be non-negative, or the remainder could go below zero.
Vec2 spritePosition(int i, int frame) {
    return Vec2(float(16 + (i * 37 + frame) % 288), float(16 + (i * 53 + frame * 2) % 448));
}

/// The engine drawing 200 sprites on a 320x480 offscreen surface.
struct EngineScene {
    // Members are destroyed in reverse order, so the nodes and the renderer go before the surface
    // they draw on. Keep the surface first.
    std::unique_ptr<OffscreenSurface> surface;
    std::unique_ptr<Renderer> renderer;
    RefPtr<Node> root;
    // Plain pointers for moving the sprites quickly; they are usable only while the nodes under
    // root live.
    std::vector<Sprite*> sprites;

    int count;

    explicit EngineScene(bool batched, float scale = 1.f, int spriteCount = kSpriteCount) : count(spriteCount) {
        surface = OffscreenSurface::create(int(320 * scale), int(480 * scale));
        // Leaves renderer and root null and sprites empty, so callers must check ok() before
        // calling frame().
        if (!surface) return;
        surface->makeCurrent();
        // The design size stays 320x480 whatever the scale, so spritePosition() works unchanged
        // when the surface is 640x960.
        Director::getInstance()->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
        surface->attachToDirector(scale);
        renderer = createRenderer(RendererKind::GLES2);
        root = RefPtr<Node>(Node::create());
        Node* parent = root.get();
        if (batched) {
            parent = SpriteBatchNode::create(spritePicture(), 29);
            root->addChild(parent);
        }
        for (int i = 0; i < count; ++i) {
            Sprite* s = Sprite::create(spritePicture());
            s->setPosition(spritePosition(i, 0));
            s->setRotation(float(i % 360));
            parent->addChild(s);
            sprites.push_back(s);
        }
    }
    bool ok() const { return surface && renderer; }
    void frame(int n) {
        for (int i = 0; i < count; ++i) sprites[size_t(i)]->setPosition(spritePosition(i, n));
        renderer->beginFrame();
        root->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        benchmark::DoNotOptimize(surface->pixelAt(0, 0));  // waits for the GPU (llvmpipe) to finish
    }
};

void runEngine(benchmark::State& state, bool batched) {
    EngineScene scene(batched, 1.f, int(state.range(0)));
    if (!scene.ok()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    int n = 0;
    // Counting starts at 1, because the constructor already placed the sprites for frame 0.
    for (auto _ : state) scene.frame(++n);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["draw_calls"] = double(scene.renderer->getDrawCallCount());
}

void BM_EngineBatchSprites(benchmark::State& state) { runEngine(state, true); }
void BM_EngineSingleSprites(benchmark::State& state) { runEngine(state, false); }

/// SDL2's own renderer drawing the same 200 sprites on the same kind of target.
void runSdl(benchmark::State& state, bool gles2) {
    const int count = int(state.range(0));
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;
    if (gles2) {
        // Both hints must be set before the calls that read them: the video driver is chosen at
        // initialisation, the render driver when the renderer is created.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        window = SDL_CreateWindow("peer", 0, 0, 320, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    } else {
        // The software renderer draws into this memory surface, so this path needs neither a
        // window nor the video subsystem.
        target = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_RGBA32);
        if (target) renderer = SDL_CreateSoftwareRenderer(target);
    }
    SDL_Texture* texture = nullptr;
    if (renderer) {
        Image image;
        std::vector<unsigned char> bytes;
        FileUtils::getInstance()->getFileData(spritePicture(), bytes);
        image.initWithPngData(bytes.data(), bytes.size());
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSpriteSide,
                                    kSpriteSide);
        if (texture) {
            // The pitch is the length of a row in bytes: 32 pixels * 4 = 128.
            SDL_UpdateTexture(texture, nullptr, image.getData().data(), kSpriteSide * 4);
            // Blending lets the transparent corners of each ball show what lies beneath.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    // A failed window, target, renderer or texture all end here with a null texture, and the
    // clean-up below releases whatever was made.
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        int n = 0;
        uint32_t pixel = 0;
        for (auto _ : state) {
            ++n;
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (int i = 0; i < count; ++i) {
                Vec2 p = spritePosition(i, n);
                // SDL places a rectangle by its top-left corner with y pointing down, while the
                // positions are centres with y pointing up. For i = 0, n = 1 the centre (17, 18)
                // becomes x = 1, y = 480 - 18 - 16 = 446.
                SDL_Rect dst{int(p.x) - kSpriteSide / 2, 480 - int(p.y) - kSpriteSide / 2, kSpriteSide, kSpriteSide};
                SDL_RenderCopyEx(renderer, texture, nullptr, &dst, double(i % 360), nullptr, SDL_FLIP_NONE);
            }
            SDL_RenderPresent(renderer);
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);  // waits for drawing
            benchmark::DoNotOptimize(pixel);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * count);
        state.SetLabel(gles2 ? "SDL_Renderer opengles2, offscreen driver" : "SDL_Renderer software");
        SDL_DestroyTexture(texture);
    }
    // The renderer goes before the window or surface it draws to.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (target) SDL_FreeSurface(target);
    if (gles2) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_SDL2RendererSoftware(benchmark::State& state) { runSdl(state, false); }
void BM_SDL2RendererGLES2(benchmark::State& state) { runSdl(state, true); }

/// A whole Director frame of a 200-sprite scene at 2x (640x960 pixels).
void BM_FrameTime200SpriteScene(benchmark::State& state) {
    EngineScene scene(true, 2.f);
    if (!scene.ok()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    Director* director = Director::getInstance();
    director->setRenderer(scene.renderer.get());
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(Color4B(30, 60, 120, 255)));
    s->addChild(scene.root.get());
    director->runWithScene(s);
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < kSpriteCount; ++i) scene.sprites[size_t(i)]->setPosition(spritePosition(i, n));
        director->drawScene();
        benchmark::DoNotOptimize(scene.surface->pixelAt(0, 0));
    }
    director->end();
    // The renderer belongs to the local scene object, so the Director must let go of it before
    // this function returns.
    director->setRenderer(nullptr);
    scene.root->removeFromParent();
}

/// Process start to a first frame read back: a fresh process makes the EGL
/// context, loads the pictures and a font, draws the scene and reads a pixel.
int firstFrameChild(const char* resources) {
    FileUtils::getInstance()->addSearchPath(resources);
    FileUtils::getInstance()->setPopupNotify(false);
    auto surface = OffscreenSurface::create(640, 960);
    if (!surface) return 2;
    surface->makeCurrent();
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    surface->attachToDirector(2.f);
    director->setResourceDirectory("hd");
    auto renderer = createRenderer(RendererKind::GLES2);
    director->setRenderer(renderer.get());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    const char* pictures[] = {"background.png", "ball.png", "bottom.png", "coin.png"};
    Sprite* first = nullptr;
    for (const char* p : pictures) {
        Sprite* s = Sprite::create(p);
        // Without the game's picture the generated one stands in, and its writing then counts
        // towards the measured time.
        if (!s) s = Sprite::create(spritePicture());
        if (!first) first = s;
        s->setPosition(160, 240);
        scene->addChild(s);
    }
    scene->addChild(LabelBMFont::create("Loading...", "marker-felt-32.fnt"));
    director->runWithScene(scene);
    director->drawScene();
    // The sprites sit at (160, 240) in design units, which at 2x is this pixel, (320, 480).
    uint32_t pixel = surface->pixelAt(320, 480);
    director->end();
    director->setRenderer(nullptr);
    // Exit codes: 0 for success, 2 for no surface, 3 for no sprite or a zero pixel. The parent
    // treats any non-zero code as failure.
    return first && pixel != 0 ? 0 : 3;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            const char* args[] = {"/proc/self/exe", kChildFlag, SKYKICK_RESOURCE_DIR, nullptr};
            // Replacing the process image drops everything the parent had already loaded or
            // cached, so each iteration is a true cold start.
            execv("/proc/self/exe", const_cast<char* const*>(args));
            // Reached only if execv fails; _exit skips the exit handlers and buffered output
            // copied from the parent.
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal has no exit code, so WIFEXITED is checked first.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the first-frame process failed");
            break;
        }
    }
}

}  // namespace

// The work happens in the child, which the parent's own CPU time would miss, hence real time.
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// Wall-clock time throughout: llvmpipe draws on its own threads.
BENCHMARK(BM_EngineBatchSprites)->Arg(kSpriteCount)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EngineSingleSprites)->Arg(kSpriteCount)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SDL2RendererSoftware)->Arg(kSpriteCount)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SDL2RendererGLES2)->Arg(kSpriteCount)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameTime200SpriteScene)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    // Must come before Initialize and the argument check, which would reject the flag. Requiring
    // three arguments guarantees that argv[2], the resource directory, exists.
    if (argc >= 3 && std::strcmp(argv[1], kChildFlag) == 0) return firstFrameChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
