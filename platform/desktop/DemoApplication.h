#pragma once

#include "engine/platform/Application.h"

namespace skykick::desktop {

/// A small scene of the game's art that the window shows until the game's
/// own application object takes over.
class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace skykick::desktop
