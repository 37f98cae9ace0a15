#include "platform/headless/HeadlessRunner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/DesignResolutionPolicy.h"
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
#include "engine/platform/CrashReport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/Language.h"
#include "engine/render/FrameStatsLog.h"
#include "engine/platform/RecordingFormat.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "platform/headless/AutoplayBot.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/recording/RunRecording.h"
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

// Prints the game's JSON line and answers it (without its newline).
std::string printGame(std::ostream& out, long index, const GameState& state, long frames) {
    std::ostringstream line;
    line << "{\"game\":" << index << ",\"score\":" << state.getScore() << ",\"highestKick\":" << state.getHighestKick()
         << ",\"kicks\":" << state.getKicks() << ",\"coinsPickedUp\":" << state.getCoinsPickedUp()
         << ",\"coinsWon\":" << state.getCoinsWon() << ",\"frames\":" << frames << "}";
    out << line.str() << "\n";
    out.flush();
    return line.str();
}

// Draws the running scene into an offscreen surface of the frame's size;
// saves it as a PNG when `file` is given, and hands its pixels (RGBA, rows
// from the top) to `pixels` when asked.
bool drawOffscreen(const std::string& file, std::ostream& err, std::vector<uint8_t>* pixels = nullptr) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    auto surface = engine::OffscreenSurface::create(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!surface || !surface->makeCurrent()) {
        err << "skykick-headless: no offscreen GL surface for the frame\n";
        return false;
    }
    auto renderer = engine::createRenderer(engine::RendererKind::GLES2);
    engine::Renderer* previous = director->getRenderer();
    director->setRenderer(renderer.get());
    director->drawScene();
    bool saved = file.empty() || surface->savePng(file);
    if (pixels) *pixels = surface->readPixels();
    director->setRenderer(previous);
    if (!saved) err << "skykick-headless: cannot write the screenshot '" << file << "'\n";
    return saved;
}

bool saveScreenshot(const std::string& file, std::ostream& err) { return drawOffscreen(file, err); }

// The scripted finger is finger 2, so it never mixes with the bot's.
constexpr int kScriptedFinger = 2;

engine::InputEvent toInputEvent(const ScriptedEvent& event) {
    using Kind = engine::InputEvent::Kind;
    switch (event.kind) {
        case ScriptedEvent::Kind::Down: return engine::InputEvent::touch(Kind::TouchBegan, kScriptedFinger, event.point);
        case ScriptedEvent::Kind::Move: return engine::InputEvent::touch(Kind::TouchMoved, kScriptedFinger, event.point);
        case ScriptedEvent::Kind::Up: return engine::InputEvent::touch(Kind::TouchEnded, kScriptedFinger, event.point);
        case ScriptedEvent::Kind::Back: return engine::InputEvent::of(Kind::Back);
        case ScriptedEvent::Kind::Tilt: {
            engine::Acceleration reading;
            reading.x = event.tilt;
            return engine::InputEvent::accelerate(reading);
        }
        case ScriptedEvent::Kind::Background: return engine::InputEvent::of(Kind::Background);
        case ScriptedEvent::Kind::Foreground: return engine::InputEvent::of(Kind::Foreground);
    }
    return engine::InputEvent::of(Kind::Back);
}

// The command the runner records when it starts a game as the Play button does.
constexpr const char* kPlayCommand = "play";

// Reads and checks --replay; false with the message already on `err`.
bool loadReplay(const std::string& file, engine::Recording& recording, std::ostream& err) {
    std::string text, why;
    if (!recording::loadRecordingText(file, text, why) || !engine::parseRecording(text, recording, why)) {
        err << "skykick-headless: cannot replay '" << file << "': " << why << "\n";
        return false;
    }
    for (const auto& frame : recording.steps)
        for (const engine::Recording::Step& step : frame.second)
            if (step.kind == engine::Recording::Step::Kind::Command && step.command != kPlayCommand) {
                err << "skykick-headless: cannot replay '" << file << "': frame " << frame.first
                    << " asks for an unknown command '" << step.command << "'\n";
                return false;
            }
    if (recording.header.version != recording::programVersion())
        err << "skykick-headless: '" << file << "' was recorded by version " << recording.header.version
            << " and is replayed by " << recording::programVersion() << "; it may end differently\n";
    return true;
}

// Compares what the replay ended with to what the recorded run ended with.
bool checkReplay(const engine::Recording& recording, const std::vector<std::string>& outcome, int width, int height,
                 const std::vector<uint8_t>& finalFrame, std::ostream& err) {
    if (recording.crashed) {
        err << "skykick-headless: the recorded run crashed (" << recording.crashReason << ") in frame "
            << recording.frames - 1 << "; the replay ran through that frame\n";
        return true;
    }
    bool same = true;
    // The frame a window keeps is looked at only where the colours differ.
    std::vector<std::string> expectedLines;
    for (const std::string& line : recording.outcome)
        if (line.compare(0, 6, "frame ") != 0) expectedLines.push_back(line);
    // The window prints no JSON line per game: a replay of its run has nothing to compare its own with.
    const bool recordedGames = recording.header.program != "skykick";
    std::vector<std::string> gotLines;
    for (const std::string& line : outcome)
        if (recordedGames || line.compare(0, 5, "game ") != 0) gotLines.push_back(line);
    std::string rounding;
    for (size_t i = 0; i < std::max(gotLines.size(), expectedLines.size()); ++i) {
        const std::string expected = i < expectedLines.size() ? expectedLines[i] : "(nothing)";
        const std::string got = i < gotLines.size() ? gotLines[i] : "(nothing)";
        if (expected == got) continue;
        // A run with no frame to compare is not a difference.
        if (expected == "pixels - - -" && got.compare(0, 7, "pixels ") == 0) continue;
        if (expected.compare(0, 7, "pixels ") == 0 && got.compare(0, 7, "pixels ") == 0) {
            std::string verdict;
            if (recording::sameFrameUpToRounding(recording.outcome, width, height, finalFrame, verdict)) {
                rounding = " (" + verdict + ": the window's GL surface rounds a few edges differently)";
                continue;
            }
            if (same) err << "skykick-headless: the replay ended differently from the recorded run:\n";
            same = false;
            err << "  the final frame: " << verdict << "\n";
            continue;
        }
        if (same) err << "skykick-headless: the replay ended differently from the recorded run:\n";
        same = false;
        err << "  recorded: " << expected << "\n  replayed: " << got << "\n";
    }
    if (same)
        err << "skykick-headless: the replay ended as the recorded run did (" << recording.frames
            << " frames): the same files, JSON lines and final frame" << rounding << "\n";
    return same;
}

}  // namespace

int runHeadless(const HeadlessOptions& given, std::ostream& out, std::ostream& err) {
    HeadlessOptions options = given;
    if (options.verbose) engine::setLogThreshold(engine::LogLevel::Debug);
    // A replay takes its seed, frame size and language from the recording,
    // and starts from the files it carries in a fresh data directory.
    const bool replaying = !options.replayFile.empty();
    engine::Recording replay;
    if (replaying) {
        if (!loadReplay(options.replayFile, replay, err)) return 2;
        options.seed = replay.header.seed;
        options.frameWidth = replay.header.frameWidth;
        options.frameHeight = replay.header.frameHeight;
        options.language = replay.header.language;
    }
    std::string dataDir;
    if (!prepareDataDir(options.dataDir, dataDir, err)) return 1;
    std::string why;
    if (replaying && !recording::seedDataDirectory(dataDir, replay.header, why)) {
        err << "skykick-headless: cannot replay '" << options.replayFile << "': " << why << "\n";
        return 1;
    }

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
    // The loading screen's pictures load on helper threads while the game starts.
    GameApp::prefetchResources(static_cast<float>(options.frameWidth));
    // A first start reseeds the game's generator from the clock when it draws
    // the split-test variant; offsetting the fixed clock by the seed keeps
    // --seed meaningful there too.
    const std::time_t startClock =
        replaying ? replay.header.clock : kFixedWallClock + static_cast<std::time_t>(options.seed);
    engine::fixWallClock(startClock);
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
#endif
    // Every run is recorded in memory, so a crash leaves a folder that replays it.
    engine::InputRecorder recorder;
    recorder.start(recording::describeRun("skykick-headless", options.seed, options.frameWidth, options.frameHeight,
                                          options.language, startClock, dataDir));
    const uint64_t analyticsStart = recording::analyticsLogSize(dataDir);
    engine::InputRecorder::setActive(&recorder);
    struct RecorderAttachment {
        ~RecorderAttachment() { engine::InputRecorder::setActive(nullptr); }
    } recorderAttachment;
    engine::installCrashReport(dataDir, "skykick-headless");
#if SKYKICK_HAVE_DESKTOP_SERVICES
    registerDesktopServices(files->getWritablePath());
#endif

    // So does the GL driver, for a run that draws offscreen. It is loaded
    // after everything else the start loads (the crash report's unwinder,
    // the pictures' threads): they would wait for it.
    if (!options.screenshot.empty() || !options.screenshotsAt.empty() || replaying || !options.recordFile.empty())
        engine::OffscreenSurface::prepareInBackground();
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

    const long frameLimit = replaying              ? replay.frames
                            : options.frames >= 0  ? options.frames
                            : options.autoplay     ? options.games * kMaxFramesPerGame
                                                   : kFramesWithoutAutoplay;
    AutoplayBot bot;
    long gamesStarted = 0, gamesFinished = 0;
    GameScreen* current = nullptr;
    bool reported = false;
    long gameFrames = 0;
    bool screenshotsOk = true;
    std::vector<std::string> gameLines;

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
        if (replaying) {
            for (const engine::Recording::Step& step : replay.stepsAt(frame)) {
                switch (step.kind) {
                    case engine::Recording::Step::Kind::Input: engine::deliverInput(step.input, &application); break;
                    case engine::Recording::Step::Kind::Clock:
                        engine::fixWallClock(step.clock);
                        recorder.wallClock(step.clock);
                        break;
                    case engine::Recording::Step::Kind::FrameSize:
                        recorder.frameSize(step.width, step.height);
                        refitDesignResolution(director, static_cast<float>(step.width),
                                              static_cast<float>(step.height));
                        break;
                    case engine::Recording::Step::Kind::Command:
                        recorder.command(step.command);
                        ::Director::sharedDirector()->onPlay();
                        break;
                }
            }
        } else {
            if (options.autoplay) bot.beforeFrame(screen);
            for (const ScriptedEvent& event : input.eventsAt(frame)) engine::deliverInput(toInputEvent(event), &application);
        }
        recording::crashIfAskedAt(frame);
        // A window's recording has each frame's own length.
        const float dt = replaying ? replay.frameTime(frame) : kFrameTime;
        auto frameStart = std::chrono::steady_clock::now();
        director->mainLoop(dt);
        const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        recorder.frameDone(dt);
        audio.advance(replaying ? static_cast<double>(dt) : kFrameSeconds);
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
                gameLines.push_back(printGame(out, ++gamesFinished, state, gameFrames));
            }
        }
        // With the bot, on the main menu the next game starts as the Play
        // button starts it, and after the last game the run ends there.
        // Without it the menu stays, as on a device.
        if (options.autoplay && watch.onMainMenu()) {
            if (gamesFinished >= options.games) break;
            if (gamesStarted == gamesFinished) {
                recorder.command(kPlayCommand);
                ::Director::sharedDirector()->onPlay();
                ++gamesStarted;
            }
        }
    }

    bool ok = screenshotsOk;
    std::vector<uint8_t> finalFrame;
    const bool checking = replaying || !options.recordFile.empty();
    if ((!options.screenshot.empty() && ok) || checking) {
        bool drawn = drawOffscreen(ok ? options.screenshot : std::string(), err, checking ? &finalFrame : nullptr);
        if (!options.screenshot.empty()) ok = ok && drawn;
    }
    if (checking) {
        std::vector<std::string> outcome =
            recording::describeOutcome(dataDir, analyticsStart, gameLines, static_cast<int>(director->getFrameSize().width),
                                       static_cast<int>(director->getFrameSize().height), finalFrame);
        recorder.finish(outcome);
        if (!options.recordFile.empty() && !recording::saveRecording(options.recordFile, recorder, why)) {
            err << "skykick-headless: cannot write --record '" << options.recordFile << "': " << why << "\n";
            ok = false;
        }
        if (replaying && !checkReplay(replay, outcome, static_cast<int>(director->getFrameSize().width),
                                      static_cast<int>(director->getFrameSize().height), finalFrame, err))
            ok = false;
    }
    director->end();
    director->setRenderer(nullptr);
    if (!audio.finish()) {
        err << "skykick-headless: writing --audio-out '" << options.audioOut << "' failed\n";
        ok = false;
    }
    return ok ? 0 : 1;
}

}  // namespace skykick::headless
