#include "platform/headless/HeadlessRunner.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/Director.h"
#include "Classes/GameApp.h"
#include "Classes/GameState.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/MainMenu.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/DeviceRandom.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "engine/render/FrameStatsLog.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "platform/headless/AutoplayBot.h"
#include "platform/headless/ScriptedInput.h"
#if SKYKICK_HAVE_DESKTOP_SERVICES
#include "platform/desktop-services/DataDirectoryLock.h"
#include "platform/desktop-services/DesktopServices.h"
#include "platform/desktop-services/ProgramStart.h"
#include "platform/desktop-services/ResourceDirectory.h"
#endif

namespace skykick::headless {

namespace {

constexpr float kFrameTime = 1.f / 60.f;
// The same frame for the sound, kept exact so every frame mixes 735 frames.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr long kFramesWithoutAutoplay = 600;
// No game lasts anywhere near this long; it only guards against a bot that
// cannot finish.
constexpr long kMaxFramesPerGame = 60L * 60 * 60;
// A fixed wall clock keeps the analytics day counter and the split test the
// same from run to run.
constexpr std::time_t kFixedWallClock = 1700000000;

// What the running scene shows, looked up again only when the running scene
// changes (the look-up casts; a frame must not).
class SceneWatch {
public:
    // The game screen of the running scene (or of the scene a transition brings in).
    GameScreen* gameScreen() {
        refresh();
        return gameScreen_;
    }
    // The main menu is the running scene, with no fade under way.
    bool onMainMenu() {
        refresh();
        return onMainMenu_;
    }

private:
    void refresh() {
        engine::Director* director = engine::Director::getInstance();
        if (known_ && director->getSceneChangeCount() == seen_) return;
        known_ = true;
        seen_ = director->getSceneChangeCount();
        gameScreen_ = nullptr;
        onMainMenu_ = false;
        engine::Scene* scene = director->getRunningScene();
        auto* transition = dynamic_cast<engine::TransitionScene*>(scene);
        engine::Scene* shown = transition ? transition->getInScene() : scene;
        if (!shown) return;
        for (engine::Node* child : shown->getChildren()) {
            if (!gameScreen_) gameScreen_ = dynamic_cast<GameScreen*>(child);
            if (!transition && dynamic_cast<MainMenu*>(child)) onMainMenu_ = true;
        }
    }
    bool known_ = false;
    unsigned long seen_ = 0;
    GameScreen* gameScreen_ = nullptr;
    bool onMainMenu_ = false;
};

bool prepareDataDir(const std::string& requested, std::string& dir, std::ostream& err) {
    if (requested.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/skykick-headless-XXXXXX";
        std::unique_ptr<char[]> buffer(new char[pattern.size() + 1]);
        std::memcpy(buffer.get(), pattern.c_str(), pattern.size() + 1);
        if (!mkdtemp(buffer.get())) {
            err << "skykick-headless: cannot make a temporary directory: " << std::strerror(errno) << "\n";
            return false;
        }
        dir = buffer.get();
        return true;
    }
    dir = requested;
    return true;
}

void printGame(std::ostream& out, long index, const GameState& state, long frames) {
    out << "{\"game\":" << index << ",\"score\":" << state.getScore() << ",\"highestKick\":" << state.getHighestKick()
        << ",\"kicks\":" << state.getKicks() << ",\"coinsPickedUp\":" << state.getCoinsPickedUp()
        << ",\"coinsWon\":" << state.getCoinsWon() << ",\"frames\":" << frames << "}\n";
    out.flush();
}

// Draws the running scene into an offscreen surface of the frame's size.
bool saveScreenshot(const std::string& file, std::ostream& err) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    auto surface = engine::OffscreenSurface::create(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!surface || !surface->makeCurrent()) {
        err << "skykick-headless: no offscreen GL surface for the screenshot\n";
        return false;
    }
    auto renderer = engine::createRenderer(engine::RendererKind::GLES2);
    engine::Renderer* previous = director->getRenderer();
    director->setRenderer(renderer.get());
    director->drawScene();
    bool saved = surface->savePng(file);
    director->setRenderer(previous);
    if (!saved) err << "skykick-headless: cannot write the screenshot '" << file << "'\n";
    return saved;
}

// The scripted finger is finger 2, so it never mixes with the bot's.
constexpr int kScriptedFinger = 2;

void deliver(const ScriptedEvent& event, GameApp& application) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    switch (event.kind) {
        case ScriptedEvent::Kind::Down:
            touches->touchBegan(kScriptedFinger, event.point);
            break;
        case ScriptedEvent::Kind::Move:
            touches->touchMoved(kScriptedFinger, event.point);
            break;
        case ScriptedEvent::Kind::Up:
            touches->touchEnded(kScriptedFinger, event.point);
            break;
        case ScriptedEvent::Kind::Back:
            touches->backKey();
            break;
        case ScriptedEvent::Kind::Tilt: {
            engine::Acceleration reading;
            reading.x = event.tilt;
            touches->accelerate(reading);
            break;
        }
        case ScriptedEvent::Kind::Background:
            application.applicationDidEnterBackground();
            break;
        case ScriptedEvent::Kind::Foreground:
            application.applicationWillEnterForeground();
            break;
    }
}

}  // namespace

int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    if (options.verbose) engine::setLogThreshold(engine::LogLevel::Debug);
    std::string dataDir;
    if (!prepareDataDir(options.dataDir, dataDir, err)) return 1;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dataDir);
    std::string resources = options.resourceDir;
    if (resources.empty()) {
        const char* env = std::getenv("SKYKICK_RESOURCES");
        if (env && *env) resources = env;
    }
#if SKYKICK_HAVE_DESKTOP_SERVICES
    // An installed program takes the resources installed with it.
    resources = findResourceDirectory(resources, SKYKICK_DEFAULT_RESOURCE_DIR);
#else
    if (resources.empty()) resources = SKYKICK_DEFAULT_RESOURCE_DIR;
#endif
    files->addSearchPath(resources);
    engine::setLanguageCode(options.language);
    // A first start reseeds the game's generator from the clock when it draws
    // the split-test variant; offsetting the fixed clock by the seed keeps
    // --seed meaningful there too.
    engine::fixWallClock(kFixedWallClock + static_cast<std::time_t>(options.seed));
    // The split test's variant draw follows the seed too, so a first start repeats.
    engine::fixDeviceRandom(static_cast<uint64_t>(options.seed));
#if SKYKICK_HAVE_DESKTOP_SERVICES
    // One copy per data directory, as for the windowed game.
    DataDirectoryLock lock;
    std::string refusal;
    if (!takeDataDirectory(dataDir, "skykick-headless", lock, refusal)) {
        err << "skykick-headless: " << refusal << "\n";
        return 1;
    }
    registerDesktopServices(files->getWritablePath());
#endif

    ScriptedInput input;
    if (!options.inputFile.empty() && !input.load(options.inputFile, err)) return 1;

    // Sound is mixed in frame time, so a run sounds the same on any machine.
    engine::NullAudioBackend audio;
    std::string audioError;
    if (!options.audioOut.empty() && !audio.renderTo(options.audioOut, audioError)) {
        err << "skykick-headless: cannot write --audio-out '" << options.audioOut << "': " << audioError << "\n";
        return 1;
    }
    std::ofstream kicks;
    if (!options.kicksOut.empty()) {
        kicks.open(options.kicksOut);
        if (!kicks) {
            err << "skykick-headless: cannot write --kicks-out '" << options.kicksOut << "'\n";
            return 1;
        }
    }
    // The backend lives on this stack frame: it is detached on every way out.
    struct AudioAttachment {
        explicit AudioAttachment(engine::AudioBackend* backend) { engine::Audio::getInstance()->setBackend(backend); }
        ~AudioAttachment() { engine::Audio::getInstance()->setBackend(nullptr); }
    } attachment(&audio);

    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    std::unique_ptr<engine::Renderer> nullRenderer = engine::createRenderer(engine::RendererKind::Null);
    director->setRenderer(nullRenderer.get());

    srand48(options.seed);
    // The game starts as on a device: the application object fixes the
    // design resolution and the frame rate and runs the loading screen,
    // which hands over to the main menu. Each game then starts from the
    // menu as its Play button starts it.
    GameApp application;
    if (!application.applicationDidFinishLaunching()) {
        err << "skykick-headless: the application did not start\n";
        return 1;
    }

    const long frameLimit = options.frames >= 0 ? options.frames
                            : options.autoplay  ? options.games * kMaxFramesPerGame
                                                : kFramesWithoutAutoplay;
    AutoplayBot bot;
    long gamesStarted = 0, gamesFinished = 0;
    GameScreen* current = nullptr;
    bool reported = false;
    long gameFrames = 0;
    bool screenshotsOk = true;

    engine::FrameStatsLog stats;
    if (!options.statsFile.empty()) {
        std::string error;
        if (!stats.open(options.statsFile, error)) {
            err << "skykick-headless: --stats: " << error << "\n";
            return 1;
        }
    }

    SceneWatch watch;
    for (long frame = 0; frame < frameLimit; ++frame) {
        GameScreen* screen = watch.gameScreen();
        if (screen != current) {
            current = screen;
            reported = false;
            gameFrames = 0;
            bot.reset();
        }
        const int kicksBefore = screen ? screen->getGameState().getKicks() : 0;
        if (options.autoplay) bot.beforeFrame(screen);
        for (const ScriptedEvent& event : input.eventsAt(frame)) deliver(event, application);
        auto frameStart = std::chrono::steady_clock::now();
        director->mainLoop(kFrameTime);
        const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        audio.advance(kFrameSeconds);
        if (kicks.is_open() && screen && screen == watch.gameScreen() && screen->getGameState().getKicks() > kicksBefore)
            kicks << frame << "\n";
        if (stats.isOpen())
            stats.record(frame, frameSeconds, *nullRenderer);
        for (const auto& shot : options.screenshotsAt)
            if (shot.first == frame && !saveScreenshot(shot.second, err)) screenshotsOk = false;
        if (screen && screen == watch.gameScreen()) {
            ++gameFrames;
            GameState state = screen->getGameState();
            if (state.getGameFinished() && !reported) {
                reported = true;
                printGame(out, ++gamesFinished, state, gameFrames);
            }
        }
        // With the bot, on the main menu the next game starts as the Play
        // button starts it, and after the last game the run ends there.
        // Without it the menu stays, as on a device.
        if (options.autoplay && watch.onMainMenu()) {
            if (gamesFinished >= options.games) break;
            if (gamesStarted == gamesFinished) {
                ::Director::sharedDirector()->onPlay();
                ++gamesStarted;
            }
        }
    }

    bool ok = screenshotsOk;
    if (!options.screenshot.empty() && ok) ok = saveScreenshot(options.screenshot, err);
    director->end();
    director->setRenderer(nullptr);
    if (!audio.finish()) {
        err << "skykick-headless: writing --audio-out '" << options.audioOut << "' failed\n";
        ok = false;
    }
    return ok ? 0 : 1;
}

}  // namespace skykick::headless
