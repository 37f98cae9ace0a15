#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/android/AndroidCallQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

class Application;

/// The engine's Android platform layer: the lifecycle, frames and input that
/// the application layer's activity and GL view hand to the native core.
///
/// Threads: every operation may be called from any thread. All but
/// `drawFrame` only queue the call; `drawFrame` (the GL view's drawing
/// thread, with its GL context current) first applies the queued calls in
/// the order they came, then runs one engine frame. So the engine itself only
/// ever runs on the drawing thread.
///
/// Order of a session: `start` → `surfaceCreated` → `surfaceChanged` →
/// `drawFrame`… The first frame after `start` launches the application
/// object. Calls out of order are harmless: a frame before `start` does
/// nothing, input before the launch is dropped, a second `start` is ignored,
/// frames without a surface run the game but draw nothing.
///
/// Losing the surface loses the GL context and every texture and program in
/// it: `surfaceLost` (or a `surfaceCreated` while a surface is still known)
/// abandons the renderer without a GL call; the next `surfaceCreated` makes
/// a new one, which uploads the textures again and rebuilds the programs on
/// first use, so the next frame looks as before. Pictures whose pixels were
/// let go decode their files again (`Texture2D::reloadPixels`). What was
/// drawn into a render target lives only in GL and is not kept (the game
/// draws into none; only the screenshot operation would).
class AndroidPlatform {
public:
    static AndroidPlatform* getInstance();

    /// Makes the application object at the launch, on the drawing thread;
    /// the platform keeps it for the life of the process. Set before `start`.
    void setApplicationFactory(std::function<Application*()> factory);
    /// Called on the drawing thread when the surface of a launched game
    /// changes size, after the Director has the new frame size (the game
    /// fits its design resolution again there).
    void setFrameSizeListener(std::function<void()> listener);
    /// The backend made at each `surfaceCreated` (GLES2 by default; tests
    /// without GL use Null).
    void setRendererKind(RendererKind kind);

    // --- queued: applied at the start of the next frame, in order
    /// The surface size in pixels, the writable files directory, the
    /// resources directory and the device language code.
    void start(int widthPixels, int heightPixels, const std::string& filesDir,
               const std::string& resourcesDir, const std::string& language);
    void surfaceCreated();
    void surfaceChanged(int widthPixels, int heightPixels);
    void surfaceLost();
    /// Finger `id` at surface pixel (x, y), origin top left.
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    void backKey();
    /// Readings in g.
    void accelerometer(double x, double y, double z, double timestamp);
    /// The activity went to the background / came back.
    void pause();
    void resume();
    /// Drops the pictures nothing uses and the decoded pixels of those
    /// already in GL; they load again from their files when next needed.
    void lowMemory();

    // --- the drawing thread
    /// Applies the queued calls, launches the application after `start`,
    /// then runs one frame of `dt` seconds (given by the caller, never read
    /// from a clock here). Concurrent calls run one after the other.
    void drawFrame(float dt);

    bool isLaunched() const { return launched_; }
    bool hasSurface() const { return hasSurface_; }
    bool isInBackground() const { return inBackground_; }
    /// Calls still waiting for a frame.
    size_t getQueuedCallCount() const { return queue_.size(); }

private:
    AndroidPlatform() = default;
    void post(AndroidCall call);
    void postKind(AndroidCall::Kind kind, int width = 0, int height = 0);
    void postInput(InputEvent::Kind kind, int id, float x, float y);
    void apply(AndroidCall& call);
    void applyStart(const AndroidCall& call);
    void applySurfaceSize(int width, int height);
    void applyInput(InputEvent input);
    void dropRenderer();
    void launch();

    AndroidCallQueue queue_;
    std::mutex frameMutex_;     // one frame at a time
    std::mutex settingsMutex_;  // the factory and the renderer kind
    std::function<Application*()> factory_;
    std::function<void()> frameSizeListener_;
    RendererKind rendererKind_ = RendererKind::GLES2;

    // The drawing thread's state (under frameMutex_).
    std::vector<AndroidCall> applying_;
    std::unique_ptr<Renderer> renderer_;
    Application* application_ = nullptr;
    bool started_ = false;
    std::atomic<bool> launched_{false};
    std::atomic<bool> hasSurface_{false};
    std::atomic<bool> inBackground_{false};
};

}  // namespace engine
