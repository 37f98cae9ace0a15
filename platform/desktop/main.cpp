// skykick: the game in a desktop window.
#include <cstdio>
#include <string>

#include "Classes/GameApp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop-services/DesktopServices.h"

#ifndef SKYKICK_DEFAULT_RESOURCE_DIR
#define SKYKICK_DEFAULT_RESOURCE_DIR "resources"
#endif

int main(int argc, char** argv) {
    using namespace skykick::desktop;
    DesktopOptions options;
    std::string error;
    if (!parseDesktopOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "skykick: %s\n", error.c_str());
        std::fputs(desktopUsage(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    if (!options.language.empty()) engine::setLanguageCode(options.language);
    files->addSearchPath(options.resourceDir.empty() ? SKYKICK_DEFAULT_RESOURCE_DIR
                                                     : options.resourceDir);

    // The desktop stands in for the device services with local files.
    registerDesktopServices(files->getWritablePath(), [] { DesktopWindow::requestQuit(); });

    DesktopWindow window(options);
    if (!window.open()) return 1;
    GameApp application;
    return window.run(application);
}
