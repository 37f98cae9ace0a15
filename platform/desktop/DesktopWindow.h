#pragma once

#include <memory>

#include "platform/desktop/DesktopOptions.h"

struct SDL_Window;

namespace engine {
class Application;
class Renderer;
}  // namespace engine

namespace skykick::desktop {

/// The game in an SDL2 window with an OpenGL ES 2.0 context. It translates
/// the window's events for the engine and nothing more: the mouse is the one
/// finger, the left/right arrow keys tilt the accelerometer's x axis, Escape
/// is the Back key, and window focus drives background and foreground.
class DesktopWindow {
public:
    explicit DesktopWindow(const DesktopOptions& options);
    ~DesktopWindow();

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
};

}  // namespace skykick::desktop
