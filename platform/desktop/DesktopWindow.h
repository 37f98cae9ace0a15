#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/FingerTracker.h"

struct SDL_Window;

namespace engine {
class Application;
class Renderer;
}  // namespace engine

namespace skykick::desktop {

/// The game in an SDL2 window with an OpenGL ES 2.0 context. It translates
/// the window's events for the engine and nothing more: the mouse is finger
/// 0 and touchscreen fingers are fingers too (several at once), the
/// left/right arrow keys tilt the accelerometer's x axis, Escape is the Back
/// key, F11 toggles fullscreen, window focus drives background and
/// foreground, and a resize fits the design resolution to the new frame.
/// All input reaches the engine through `engine::deliverInput`; each frame's
/// length, the wall clock it reads (whole seconds, fixed for the frame) and
/// size changes go to the active InputRecorder, so a run replays headless.
class DesktopWindow {
public:
    explicit DesktopWindow(const DesktopOptions& options);
    ~DesktopWindow();

    /// Starts SDL's video. False, with a message for the terminal in
    /// `error`, when there is no display to open a window on.
    bool startVideo(std::string& error);
    /// The width in pixels the window asks for (its frame is this wide
    /// unless the display scales it).
    int requestedPixelWidth() const;
    /// Opens the window and the GL context; false (with a log line) if it cannot.
    bool open();
    /// Starts the application and runs frames at 60 per second until the
    /// window closes (or the frame limit is reached). Answers the exit code.
    int run(engine::Application& application);

    /// Called after the last frame, before the director ends, with the last
    /// frame drawn again (RGBA, rows from the top) and its pixel size.
    using LastFrameObserver = std::function<void(int width, int height, const std::vector<uint8_t>& rgba)>;
    void setLastFrameObserver(LastFrameObserver observer) { lastFrameObserver_ = std::move(observer); }
    /// Called as each frame begins (frames counted from 0), before it runs.
    void setFrameStartObserver(std::function<void(long frame)> observer) { frameStarting_ = std::move(observer); }

    /// The frame size in pixels (after open()).
    int getPixelWidth() const { return pixelWidth_; }
    int getPixelHeight() const { return pixelHeight_; }

    /// Asks the loop to end after the current frame (the exit prompt).
    static void requestQuit();

private:
    void pumpEvents(engine::Application& application, bool& quit);
    void sendTilt(engine::Application& application);
    /// The drawable's size after a resize or a fullscreen change.
    void frameResized(engine::Application& application);
    void toggleFullscreen(engine::Application& application);
    void cancelAllFingers(engine::Application& application);
    /// Gives UploadAhead a context of its own that shares the window's.
    void startUploadAhead();
    /// Joins the upload helper and lets its context go (once the menu is shown, and at the end).
    void stopUploadAhead();

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    void* uploadContext_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    // The window's size (screen units) before F11 made it fullscreen.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool mouseDown_ = false;
    bool tiltLeft_ = false;
    bool tiltRight_ = false;
    bool inBackground_ = false;
    bool videoStarted_ = false;
    FingerTracker fingers_;
    LastFrameObserver lastFrameObserver_;
    std::function<void(long frame)> frameStarting_;
};

}  // namespace skykick::desktop
