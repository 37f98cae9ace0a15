#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Classes/DesignResolutionPolicy.h"
#include "engine/base/Log.h"
#include "engine/base/Clock.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/Application.h"
#include "engine/render/FrameStatsLog.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/gles2/UploadAhead.h"
#include "engine/scene/Director.h"

namespace skykick::desktop {

namespace {
constexpr float kDesignWidth = 320.f;
constexpr float kDesignHeight = 480.f;
/// How far an arrow key tilts the device, in g.
constexpr double kArrowTilt = 0.5;
constexpr int kMouseFinger = 0;
/// Longest step handed to the game after a stall (window dragged, debugger).
constexpr float kMaxFrameSeconds = 0.1f;

std::atomic<bool> quitRequested{false};

using Kind = engine::InputEvent::Kind;

void deliver(const engine::InputEvent& event, engine::Application& application) {
    engine::deliverInput(event, &application);
}
void deliverTouch(Kind kind, int finger, const engine::Vec2& point, engine::Application& application) {
    deliver(engine::InputEvent::touch(kind, finger, point), application);
}
}  // namespace

void DesktopWindow::requestQuit() { quitRequested = true; }

DesktopWindow::DesktopWindow(const DesktopOptions& options) : options_(options) {}

DesktopWindow::~DesktopWindow() {
    stopUploadAhead();
    engine::Director::getInstance()->setRenderer(nullptr);
    renderer_.reset();
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_Quit();
}

void DesktopWindow::stopUploadAhead() {
    engine::UploadAhead::finish();
    if (!uploadContext_) return;
    // The helper is done with the second context, which holds a few MB of
    // driver memory of its own.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(uploadContext_));
    uploadContext_ = nullptr;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
}

bool DesktopWindow::startVideo(std::string& error) {
    const char* noDisplay = "no display: set DISPLAY, or use skykick-headless";
    // With no display SDL would fall back to its offscreen driver and run
    // on without a window; only a driver named on purpose may do that.
    const char* driverAsked = std::getenv("SDL_VIDEODRIVER");
    bool asked = driverAsked && *driverAsked;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!asked && !(x11 && *x11) && !(wayland && *wayland)) {
        error = noDisplay;
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string(noDisplay) + " (" + SDL_GetError() + ")";
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!asked && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = noDisplay;
        return false;
    }
    return true;
}

int DesktopWindow::requestedPixelWidth() const {
    return options_.width > 0 ? options_.width : static_cast<int>(kDesignWidth) * options_.scale;
}

bool DesktopWindow::open() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    int width = requestedPixelWidth();
    int height =
        options_.height > 0 ? options_.height : static_cast<int>(kDesignHeight) * options_.scale;
    window_ = SDL_CreateWindow(
        "Skykick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        engine::logError("cannot open the window: %s", SDL_GetError());
        return false;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        engine::logError("cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    // Vsync where the display gives it; the loop sleeps to the frame interval otherwise.
    if (SDL_GL_SetSwapInterval(1) != 0) engine::logDebug("no vsync: %s", SDL_GetError());
    SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
    renderer_ = engine::createRenderer(engine::RendererKind::GLES2);
    if (!renderer_) {
        engine::logError("cannot create the GLES2 renderer");
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_));
    director->setRenderer(renderer_.get());
    if (engine::UploadAhead::active()) startUploadAhead();
    return true;
}

void DesktopWindow::startUploadAhead() {
    // A second context in the same share group, current on the uploads'
    // helper thread (with the window, as GLX wants a drawable).
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    uploadContext_ = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
    if (!uploadContext_) {
        engine::logDebug("no context to upload ahead on: %s", SDL_GetError());
        return;
    }
    SDL_Window* window = window_;
    SDL_GLContext context = static_cast<SDL_GLContext>(uploadContext_);
    engine::UploadAhead::attach({[window, context] { return SDL_GL_MakeCurrent(window, context) == 0; },
                                 [window] { SDL_GL_MakeCurrent(window, nullptr); }});
}

int DesktopWindow::run(engine::Application& application) {
    engine::Director* director = engine::Director::getInstance();
    engine::FrameStatsLog stats;
    if (!options_.statsFile.empty()) {
        std::string error;
        if (!stats.open(options_.statsFile, error)) {
            engine::log("--stats: %s", error.c_str());
            return 1;
        }
    }
    if (!application.applicationDidFinishLaunching()) return 1;
    // The loading screen runs at once; the next scene is the one it hands over to.
    const unsigned long loadingScene = director->getSceneChangeCount();
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    long frames = 0;
    bool quit = false;
    while (!quit && !quitRequested) {
        // The game reads the clock in whole seconds; one reading per frame,
        // recorded where it changes, keeps a recording of the run exact.
        const std::time_t wallClock = std::time(nullptr);
        engine::fixWallClock(wallClock);
        if (engine::InputRecorder* recorder = engine::InputRecorder::getActive()) recorder->wallClock(wallClock);
        pumpEvents(application, quit);
        sendTilt(application);
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last) / static_cast<float>(frequency);
        last = now;
        if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
        if (frameStarting_) frameStarting_(frames);
        director->mainLoop(dt);
        if (stats.isOpen())
            stats.record(frames, static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency,
                         *renderer_);
        if (engine::InputRecorder* recorder = engine::InputRecorder::getActive()) recorder->frameDone(dt);
        SDL_GL_SwapWindow(window_);
        if (options_.quitAfterLoading && director->getSceneChangeCount() != loadingScene) {
            timespec swapped{};
            clock_gettime(CLOCK_MONOTONIC, &swapped);
            std::printf("menu-swap %.6f\n", double(swapped.tv_sec) + double(swapped.tv_nsec) * 1e-9);
            std::fflush(stdout);
            break;
        }
        // The menu is on screen: whatever was uploaded ahead and not drawn goes.
        if (director->getSceneChangeCount() != loadingScene && engine::UploadAhead::active()) stopUploadAhead();
        // Vsync usually paces the loop. Where it does not (a virtual display,
        // a compositor that returns at once), sleep out the rest of the frame
        // interval, so that a still menu does not keep a core busy.
        double interval = director->getAnimationInterval();
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
        ++frames;
        if (options_.frames > 0 && frames >= options_.frames) break;
    }
    if (lastFrameObserver_) {
        // Drawn once more, not stepped: the frame the player last saw.
        std::vector<uint8_t> rgba;
        director->drawScene();
        if (!renderer_->readPixels(0, 0, pixelWidth_, pixelHeight_, rgba)) rgba.clear();
        lastFrameObserver_(pixelWidth_, pixelHeight_, rgba);
    }
    director->end();
    return 0;
}

void DesktopWindow::pumpEvents(engine::Application& application, bool& quit) {
    engine::Director* director = engine::Director::getInstance();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    float toPixelsX = windowW > 0 ? static_cast<float>(pixelWidth_) / windowW : 1.f;
    float toPixelsY = windowH > 0 ? static_cast<float>(pixelHeight_) / windowH : 1.f;
    auto design = [&](int x, int y) {
        return director->convertFramePointToDesign(x * toPixelsX, y * toPixelsY);
    };
    // Finger positions come as fractions of the window.
    auto finger = [&](float x, float y) {
        return director->convertFramePointToDesign(x * pixelWidth_, y * pixelHeight_);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
                // A touchscreen also sends mouse events; its fingers come below.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    deliverTouch(Kind::TouchBegan, kMouseFinger, design(e.button.x, e.button.y), application);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (mouseDown_)
                    deliverTouch(Kind::TouchMoved, kMouseFinger, design(e.motion.x, e.motion.y), application);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    deliverTouch(Kind::TouchEnded, kMouseFinger, design(e.button.x, e.button.y), application);
                }
                break;
            case SDL_FINGERDOWN:
                deliver(fingers_.down(e.tfinger.touchId, e.tfinger.fingerId, finger(e.tfinger.x, e.tfinger.y)),
                        application);
                break;
            case SDL_FINGERMOTION:
                if (auto moved = fingers_.move(e.tfinger.touchId, e.tfinger.fingerId, finger(e.tfinger.x, e.tfinger.y)))
                    deliver(*moved, application);
                break;
            case SDL_FINGERUP:
                if (auto lifted = fingers_.up(e.tfinger.touchId, e.tfinger.fingerId, finger(e.tfinger.x, e.tfinger.y)))
                    deliver(*lifted, application);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) toggleFullscreen(application);
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    deliver(engine::InputEvent::of(Kind::Back), application);
                if (e.key.keysym.sym == SDLK_LEFT) tiltLeft_ = true;
                if (e.key.keysym.sym == SDLK_RIGHT) tiltRight_ = true;
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_LEFT) tiltLeft_ = false;
                if (e.key.keysym.sym == SDLK_RIGHT) tiltRight_ = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    frameResized(application);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !inBackground_) {
                    inBackground_ = true;
                    cancelAllFingers(application);
                    deliver(engine::InputEvent::of(Kind::Background), application);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && inBackground_) {
                    inBackground_ = false;
                    deliver(engine::InputEvent::of(Kind::Foreground), application);
                }
                break;
            default: break;
        }
    }
}

void DesktopWindow::cancelAllFingers(engine::Application& application) {
    if (!mouseDown_ && fingers_.fingersDown() == 0) return;
    mouseDown_ = false;
    fingers_.forgetAll();
    deliver(engine::InputEvent::of(Kind::CancelAllTouches), application);
}

void DesktopWindow::frameResized(engine::Application& application) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width <= 0 || height <= 0 || (width == pixelWidth_ && height == pixelHeight_)) return;
    pixelWidth_ = width;
    pixelHeight_ = height;
    engine::logInfo("window: %d x %d pixels", width, height);
    // A finger held across the change would land somewhere else.
    cancelAllFingers(application);
    if (engine::InputRecorder* recorder = engine::InputRecorder::getActive()) recorder->frameSize(width, height);
    refitDesignResolution(engine::Director::getInstance(), static_cast<float>(width), static_cast<float>(height));
}

void DesktopWindow::toggleFullscreen(engine::Application& application) {
    bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!fullscreen) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::logWarning("cannot change to %s: %s", fullscreen ? "a window" : "fullscreen",
                           SDL_GetError());
    // Without a window manager that restores it, the window would keep the
    // screen's size after leaving fullscreen: it is given its own back.
    else if (fullscreen && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    frameResized(application);
}

void DesktopWindow::sendTilt(engine::Application& application) {
    engine::Acceleration a;
    a.x = (tiltRight_ ? kArrowTilt : 0.0) - (tiltLeft_ ? kArrowTilt : 0.0);
    a.y = 0.0;
    a.z = -1.0;
    a.timestamp = static_cast<double>(SDL_GetTicks()) / 1000.0;
    deliver(engine::InputEvent::accelerate(a), application);
}

}  // namespace skykick::desktop
