#pragma once

namespace engine {

/// The application object the platform starts: one per process. The platform
/// calls the three callbacks on the main thread.
class Application {
public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    /// The application has started; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
