// skykick: the game in a desktop window.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "Classes/GameApp.h"
#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/DeviceRandom.h"
#include "engine/base/Log.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "engine/render/gles2/UploadAhead.h"
#include "platform/desktop-services/DataDirectoryLock.h"
#include "platform/desktop-services/DesktopServices.h"
#include "platform/desktop-services/ProgramStart.h"
#include "platform/desktop-services/ResourceDirectory.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/recording/RunRecording.h"

#ifndef SKYKICK_DEFAULT_RESOURCE_DIR
#define SKYKICK_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace {
int refuse(const std::string& message) {
    std::fprintf(stderr, "skykick: %s\n", message.c_str());
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace skykick::desktop;
    DesktopOptions options;
    std::string error;
    if (!parseDesktopOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "skykick: %s\n", error.c_str());
        std::fputs(desktopUsage(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    if (options.verbose) engine::setLogThreshold(engine::LogLevel::Debug);

    // Without a display nothing else is worth starting.
    DesktopWindow window(options);
    if (!window.startVideo(error)) return refuse(error);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    if (!options.language.empty()) engine::setLanguageCode(options.language);
    files->addSearchPath(findResourceDirectory(options.resourceDir, SKYKICK_DEFAULT_RESOURCE_DIR));

    // One copy per data directory; released when the program ends.
    DataDirectoryLock lock;
    if (!takeDataDirectory(files->getWritablePath(), "skykick", lock, error)) return refuse(error);

    // The desktop stands in for the device services with local files.
    registerDesktopServices(files->getWritablePath(), [] { DesktopWindow::requestQuit(); });

    // The loading screen's pictures load on helper threads while the window
    // and its GL context are made.
    GameApp::prefetchResources(static_cast<float>(window.requestedPixelWidth()));
    engine::UploadAhead::start(GameApp::firstFramePicturePaths());
    if (!window.open()) return 1;

    // Every run is recorded in memory from here on, so a crash leaves a
    // folder that replays it, and --record keeps it. The game's random
    // numbers follow one seed of the device's randomness, and the wall clock
    // is read once a frame.
    const long seed = static_cast<long>(engine::deviceRandom() & 0x7fffffffu);
    srand48(seed);
    engine::fixDeviceRandom(static_cast<uint64_t>(seed));
    const std::time_t startClock = std::time(nullptr);
    engine::fixWallClock(startClock);
    const std::string dataDir = files->getWritablePath();
    engine::InputRecorder recorder;
    recorder.start(skykick::recording::describeRun("skykick", seed, window.getPixelWidth(), window.getPixelHeight(),
                                                   engine::currentLanguageCode(), startClock, dataDir));
    const uint64_t analyticsStart = skykick::recording::analyticsLogSize(dataDir);
    engine::InputRecorder::setActive(&recorder);
    engine::installCrashReport(dataDir, "skykick");
    window.setFrameStartObserver([](long frame) { skykick::recording::crashIfAskedAt(frame); });
    bool recordingSaved = true;
    if (!options.recordFile.empty()) {
        window.setLastFrameObserver([&](int width, int height, const std::vector<uint8_t>& rgba) {
            recorder.finish(
                skykick::recording::describeOutcome(dataDir, analyticsStart, {}, width, height, rgba, true));
            std::string why;
            if (!skykick::recording::saveRecording(options.recordFile, recorder, why)) {
                engine::logError("cannot write --record '%s': %s", options.recordFile.c_str(), why.c_str());
                recordingSaved = false;
            }
        });
    }
    // Sound through SDL's audio device; without one the game runs silent.
    engine::SdlAudioBackend sound;
    engine::Audio::getInstance()->setBackend(&sound);
    GameApp application;
    int status = window.run(application);
    engine::Audio::getInstance()->setBackend(nullptr);
    engine::InputRecorder::setActive(nullptr);
    return status != 0 ? status : recordingSaved ? 0 : 1;
}
