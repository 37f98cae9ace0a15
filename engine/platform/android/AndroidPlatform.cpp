/*
 * Turns lifecycle, surface and input calls from arbitrary threads into work done on the thread
 * that calls `drawFrame`. The public operations pack their arguments into an `AndroidCall` and
 * queue it; `drawFrame` empties the queue, passes each call to `apply`, then steps the Director if
 * the application has launched. State such as `renderer_`, `application_` and `started_` changes
 * only inside that step, under `frameMutex_`. The factory, the listener and the renderer kind sit
 * under `settingsMutex_` instead, and are copied out before use so that no callback runs with that
 * lock held.
 */
#include "engine/platform/android/AndroidPlatform.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
/// Longest step handed to the game: a frame after a stall (the activity came
/// back after seconds) must not throw the ball through the walls.
constexpr float kMaxFrameSeconds = 0.1f;
/// The largest surface side taken, in pixels (a texture's largest size too).
constexpr int kMaxSurfaceSide = 16384;

// Both limits count: 16384x1 passes, while 16385x1 and 0x1080 are refused. `applyStart` and
// `applySurfaceSize` share this test, so the Director gets no other frame size from here.
bool isSurfaceSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
}

bool isTouch(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::TouchBegan || kind == InputEvent::Kind::TouchMoved ||
           kind == InputEvent::Kind::TouchEnded || kind == InputEvent::Kind::TouchCancelled;
}

bool isReal(double value) {
    return std::isfinite(value);
}
}  // namespace

AndroidPlatform* AndroidPlatform::getInstance() {
    // Allocated once and never deleted, so no destructor runs at process exit while another thread
    // may still be posting. The language makes the first call's initialisation thread-safe.
    static AndroidPlatform* platform = new AndroidPlatform();
    return platform;
}

void AndroidPlatform::setApplicationFactory(std::function<Application*()> factory) {
    std::lock_guard<std::mutex> lock(settingsMutex_);
    factory_ = std::move(factory);
}

void AndroidPlatform::setFrameSizeListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(settingsMutex_);
    frameSizeListener_ = std::move(listener);
}

void AndroidPlatform::setRendererKind(RendererKind kind) {
    std::lock_guard<std::mutex> lock(settingsMutex_);
    rendererKind_ = kind;
}

// --- queued calls

void AndroidPlatform::post(AndroidCall call) {
    queue_.post(std::move(call));
}

// For calls that carry nothing beyond a kind and, for a surface change, a size; the other kinds
// leave width and height at 0.
void AndroidPlatform::postKind(AndroidCall::Kind kind, int width, int height) {
    AndroidCall call;
    call.kind = kind;
    call.width = width;
    call.height = height;
    post(std::move(call));
}

void AndroidPlatform::start(int widthPixels, int heightPixels, const std::string& filesDir,
                            const std::string& resourcesDir, const std::string& language) {
    AndroidCall call;
    call.kind = AndroidCall::Kind::Start;
    call.width = widthPixels;
    call.height = heightPixels;
    call.filesDir = filesDir;
    call.resourcesDir = resourcesDir;
    call.language = language;
    post(std::move(call));
}

void AndroidPlatform::surfaceCreated() {
    postKind(AndroidCall::Kind::SurfaceCreated);
}

void AndroidPlatform::surfaceChanged(int widthPixels, int heightPixels) {
    postKind(AndroidCall::Kind::SurfaceChanged, widthPixels, heightPixels);
}

void AndroidPlatform::surfaceLost() {
    postKind(AndroidCall::Kind::SurfaceLost);
}

void AndroidPlatform::postInput(InputEvent::Kind kind, int id, float x, float y) {
    AndroidCall call;
    // `call.kind` is not set because a new `AndroidCall` already has the kind Input. The point
    // stays in surface pixels until `applyInput` converts it.
    call.input = InputEvent::touch(kind, id, Vec2(x, y));
    post(std::move(call));
}

void AndroidPlatform::touchBegan(int id, float x, float y) {
    postInput(InputEvent::Kind::TouchBegan, id, x, y);
}
void AndroidPlatform::touchMoved(int id, float x, float y) {
    postInput(InputEvent::Kind::TouchMoved, id, x, y);
}
void AndroidPlatform::touchEnded(int id, float x, float y) {
    postInput(InputEvent::Kind::TouchEnded, id, x, y);
}
void AndroidPlatform::touchCancelled(int id, float x, float y) {
    postInput(InputEvent::Kind::TouchCancelled, id, x, y);
}

void AndroidPlatform::backKey() {
    AndroidCall call;
    call.input = InputEvent::of(InputEvent::Kind::Back);
    post(std::move(call));
}

void AndroidPlatform::accelerometer(double x, double y, double z, double timestamp) {
    Acceleration reading;
    reading.x = x;
    reading.y = y;
    reading.z = z;
    reading.timestamp = timestamp;
    AndroidCall call;
    call.input = InputEvent::accelerate(reading);
    post(std::move(call));
}

void AndroidPlatform::pause() {
    postKind(AndroidCall::Kind::Pause);
}

void AndroidPlatform::resume() {
    postKind(AndroidCall::Kind::Resume);
}

void AndroidPlatform::lowMemory() {
    postKind(AndroidCall::Kind::LowMemory);
}

// --- the drawing thread

void AndroidPlatform::drawFrame(float dt) {
    std::lock_guard<std::mutex> lock(frameMutex_);
    // The queue's lock is released before any call is applied, so code run by `apply` may post
    // again; such a call waits for the next frame. `applying_` is a member so its buffer can be
    // swapped back into the queue.
    queue_.takeAll(applying_);
    for (AndroidCall& call : applying_) apply(call);
    applying_.clear();
    // Tested after the calls are applied, so the frame that applies a successful `start` also runs
    // the first main loop.
    if (!launched_) return;
    if (!(dt >= 0.f)) dt = 0.f;  // negative or NaN
    // After a stall of 3 seconds the game advances by 0.1 seconds; the rest of the time is
    // discarded, not caught up later.
    if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
    Director::getInstance()->mainLoop(dt);
}

void AndroidPlatform::apply(AndroidCall& call) {
    Director* director = Director::getInstance();
    switch (call.kind) {
        case AndroidCall::Kind::Start:
            applyStart(call);
            break;
        case AndroidCall::Kind::SurfaceCreated: {
            // A new surface while the old one is still known means the old
            // context went without a word (GLSurfaceView does that).
            dropRenderer();
            RendererKind kind;
            {
                std::lock_guard<std::mutex> settings(settingsMutex_);
                kind = rendererKind_;
            }
            // Made outside the settings lock. The Director gets only a plain pointer, while
            // `renderer_` keeps ownership; if no renderer comes back, the Director holds null and
            // `hasSurface_` stays false.
            renderer_ = createRenderer(kind);
            director->setRenderer(renderer_.get());
            hasSurface_ = renderer_ != nullptr;
            break;
        }
        case AndroidCall::Kind::SurfaceChanged:
            applySurfaceSize(call.width, call.height);
            break;
        case AndroidCall::Kind::SurfaceLost:
            dropRenderer();
            break;
        case AndroidCall::Kind::Input:
            applyInput(call.input);
            break;
        case AndroidCall::Kind::Pause:
            // A repeated pause delivers no second Background event, and a pause before the launch
            // is not remembered. Resume mirrors this, so the application sees the two events
            // strictly in turn.
            if (!launched_ || inBackground_) break;
            inBackground_ = true;
            // Fingers down when the activity leaves will never lift.
            director->getTouchDispatcher()->cancelAllTouches();
            deliverInput(InputEvent::of(InputEvent::Kind::Background), application_);
            break;
        case AndroidCall::Kind::Resume:
            if (!launched_ || !inBackground_) break;
            inBackground_ = false;
            deliverInput(InputEvent::of(InputEvent::Kind::Foreground), application_);
            break;
        case AndroidCall::Kind::LowMemory: {
            TextureCache* cache = TextureCache::getInstance();
            // Unused textures go first, so the second pass has only the remaining ones to
            // consider. The log rounds down: 1500 freed bytes show as 1 KB.
            size_t dropped = cache->removeUnusedTextures();
            size_t freed = cache->dropUploadedPixels();
            logInfo("low memory: %zu unused pictures let go, %zu KB of decoded pixels dropped",
                    dropped, freed / 1024);
            break;
        }
    }
}

void AndroidPlatform::applyStart(const AndroidCall& call) {
    if (started_) {
        logWarning("AndroidPlatform: start called again; ignored");
        return;
    }
    // Set before the launch is tried, so a launch that fails is not repeated by a later `start`.
    started_ = true;
    FileUtils* files = FileUtils::getInstance();
    // Paths, language and frame size are set before `launch`, so the application's start-up code
    // can already rely on them. An empty string leaves the current setting alone.
    if (!call.filesDir.empty()) files->setWritablePath(call.filesDir);
    if (!call.resourcesDir.empty()) files->addSearchPath(call.resourcesDir);
    if (!call.language.empty()) setLanguageCode(call.language);
    if (isSurfaceSize(call.width, call.height))
        Director::getInstance()->setFrameSize(static_cast<float>(call.width),
                                              static_cast<float>(call.height));
    else
        logWarning(
            "AndroidPlatform: start with a surface of %dx%d pixels; the frame size waits for the "
            "surface",
            call.width, call.height);
    launch();
}

void AndroidPlatform::applySurfaceSize(int width, int height) {
    if (!isSurfaceSize(width, height)) {
        logWarning("AndroidPlatform: a surface of %dx%d pixels is ignored", width, height);
        return;
    }
    Director* director = Director::getInstance();
    Size size(static_cast<float>(width), static_cast<float>(height));
    // A surface change often repeats the size `start` gave, for example 1080x1920 twice; returning
    // here spares the listener a needless call.
    if (size.width == director->getFrameSize().width &&
        size.height == director->getFrameSize().height)
        return;
    director->setFrameSize(size.width, size.height);
    // Before the launch the new size is stored, but the listener is not told.
    if (!launched_) return;
    std::function<void()> listener;
    {
        // Copied so the listener runs unlocked: it may call a setter here, which would otherwise
        // deadlock on the non-recursive mutex.
        std::lock_guard<std::mutex> settings(settingsMutex_);
        listener = frameSizeListener_;
    }
    if (listener) listener();
}

void AndroidPlatform::launch() {
    std::function<Application*()> factory;
    {
        std::lock_guard<std::mutex> settings(settingsMutex_);
        factory = factory_;
    }
    // Without a factory, the application object that already exists is used.
    application_ = factory ? factory() : Application::getInstance();
    if (!application_) {
        logError("AndroidPlatform: no application object to start");
        return;
    }
    if (!application_->applicationDidFinishLaunching()) {
        logError("AndroidPlatform: the application did not start");
        return;
    }
    // Set only after the application reports success. After a failed start `application_` may be
    // non-null, so other code must test `launched_`, not the pointer.
    launched_ = true;
}

void AndroidPlatform::applyInput(InputEvent input) {
    if (!launched_) return;
    const Acceleration& a = input.acceleration;
    // Point and acceleration are both checked whatever the kind of event, before any conversion,
    // so a NaN or infinite coordinate reaches neither the Director nor the application.
    if (!isReal(input.point.x) || !isReal(input.point.y) || !isReal(a.x) || !isReal(a.y) ||
        !isReal(a.z)) {
        logWarningOnce("android-input-not-a-number",
                       "AndroidPlatform: input with a coordinate that is not a number dropped");
        return;
    }
    if (isTouch(input.kind))
        input.point =
            Director::getInstance()->convertFramePointToDesign(input.point.x, input.point.y);
    deliverInput(input, application_);
}

void AndroidPlatform::dropRenderer() {
    if (!renderer_) return;
    // The order matters: the context is given up first, then the Director lets go of its pointer,
    // and only then is the object destroyed, so the Director never holds a dangling renderer.
    renderer_->abandonContext();
    Director::getInstance()->setRenderer(nullptr);
    renderer_.reset();
    hasSurface_ = false;
}

}  // namespace engine
