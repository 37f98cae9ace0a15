#pragma once

#include <memory>
#include <string>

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
class DesktopWindow {
public:
    explicit DesktopWindow(const DesktopOptions& options);
    ~DesktopWindow();

    /// Starts SDL's video. False, with a message for the terminal in
    /// `error`, when there is no display to open a window on.
    bool startVideo(std::string& error);
    /// Opens the window and the GL context; false (with a log line) if it cannot.
    bool open();
    /// Starts the application and runs frames at 60 per second until the
    /// window closes (or the frame limit is reached). Answers the exit code.
    int run(engine::Application& application);

    /// Asks the loop to end after the current frame (the exit prompt).
    static void requestQuit();

private:
    void pumpEvents(engine::Application& application, bool& quit);
    void sendTilt();
    /// The drawable's size after a resize or a fullscreen change.
    void frameResized();
    void toggleFullscreen();
    void cancelAllFingers();

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool mouseDown_ = false;
    bool tiltLeft_ = false;
    bool tiltRight_ = false;
    bool inBackground_ = false;
    bool videoStarted_ = false;
    FingerTracker fingers_;
};

}  // namespace skykick::desktop
