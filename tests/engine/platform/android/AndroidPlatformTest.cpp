// The engine's Android platform layer, driven as an activity and a GL view
// drive it: calls from a "UI thread" while a "drawing thread" runs frames.
// Each test runs in a process of its own (the platform is a singleton).
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "engine/platform/android/AndroidPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using engine::AndroidPlatform;

/// Everything the engine handed on, one line each, with the thread it ran on.
class Recorder : public engine::Application,
                 public engine::TouchDelegate,
                 public engine::KeypadDelegate,
                 public engine::AccelerometerDelegate {
public:
    // Registers the recorder for touches, keys and tilt, so nothing is recorded from these before
    // the launch. The delegates are this object itself, which is why the fixture never deletes it.
    bool applicationDidFinishLaunching() override {
        record("launch");
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        touches->addTargetedDelegate(this, 0, true);
        touches->addKeypadDelegate(this);
        touches->addAccelerometerDelegate(this);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { record("background"); }
    void applicationWillEnterForeground() override { record("foreground"); }
    // The comma operator records the touch first and then returns true for it.
    bool touchBegan(engine::Touch* t) override { return touch("began", t), true; }
    void touchMoved(engine::Touch* t) override { touch("moved", t); }
    void touchEnded(engine::Touch* t) override { touch("ended", t); }
    void touchCancelled(engine::Touch* t) override { touch("cancelled", t); }
    void keyBackClicked() override { record("back"); }
    void didAccelerate(const engine::Acceleration& a) override {
        std::ostringstream s;
        // The timestamp is left out of the line, so tests compare the three axes only.
        s << "tilt " << a.x << ' ' << a.y << ' ' << a.z;
        record(s.str());
    }

    // Hands over the lines and leaves the list empty, so each call returns only what arrived since
    // the last one. A test also uses it to throw away lines it does not care about.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }
    /// Threads other than the drawing thread that reached the game.
    int strangerCalls() const { return strangers_; }
    // Read without the lock on each recorded line, so it must be set before other threads run;
    // SetUp does that.
    std::thread::id drawingThread;

private:
    void touch(const char* phase, engine::Touch* t) {
        std::ostringstream s;
        // Streams print whole floats without a decimal point, which is why the expected lines read
        // "began 3 160 240".
        s << phase << ' ' << t->getID() << ' ' << t->getLocation().x << ' ' << t->getLocation().y;
        record(s.str());
    }
    void record(const std::string& line) {
        // A call from the wrong thread is counted and still recorded. The counter is atomic
        // because it is raised outside the lock, possibly by several threads at once.
        if (std::this_thread::get_id() != drawingThread) ++strangers_;
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::atomic<int> strangers_{0};
};

class AndroidPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = new Recorder();  // lives for the process, as the game does
        // The thread that runs the test is the one that calls drawFrame, so it plays the drawing
        // thread in all of these tests.
        app_->drawingThread = std::this_thread::get_id();
        platform()->setApplicationFactory([this] { return app_; });
        platform()->setRendererKind(engine::RendererKind::Null);
    }
    AndroidPlatform* platform() { return AndroidPlatform::getInstance(); }
    // Goes through the start in an activity's order, then runs the one frame in which the launch
    // happens. The "launch" line is thrown away, so a test's first take() holds only its own
    // events.
    void startAndLaunch(int width = 640, int height = 960) {
        platform()->start(width, height, files_, "", "de");
        platform()->surfaceCreated();
        platform()->surfaceChanged(width, height);
        platform()->drawFrame(1.f / 60.f);
        app_->take();
    }
    Recorder* app_ = nullptr;
    // Worked out when the fixture is built, before start() makes this very folder the writable
    // path; asked for later, the path would already end in "files/".
    std::string files_ = engine::FileUtils::getInstance()->getWritablePath() + "files";
};

TEST_F(AndroidPlatformTest, StartLaunchesAtTheFirstFrameWithItsSettings) {
    platform()->start(640, 960, files_, "/res", "de");
    EXPECT_FALSE(platform()->isLaunched());
    // The one queued call is the start itself: it waits for drawFrame, so the launch runs on the
    // drawing thread.
    EXPECT_EQ(platform()->getQueuedCallCount(), 1u);
    platform()->drawFrame(1.f / 60.f);
    EXPECT_TRUE(platform()->isLaunched());
    EXPECT_EQ(app_->take(), (std::vector<std::string>{"launch"}));
    // Both folders were given without a slash at the end and come back with one.
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), files_ + "/");
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().back(), "/res/");
    EXPECT_EQ(engine::currentLanguageCode(), "de");
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize().width, 640.f);
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize().height, 960.f);
}

TEST_F(AndroidPlatformTest, CallsOutOfOrderAreHarmless) {
    // Before start: frames do nothing, input is dropped, lifecycle is ignored.
    platform()->drawFrame(1.f / 60.f);
    platform()->touchBegan(0, 10, 10);
    platform()->backKey();
    platform()->pause();
    platform()->resume();
    platform()->surfaceLost();
    platform()->lowMemory();
    // This frame would deliver anything the calls above had queued. That nothing was recorded
    // shows they were dropped and not kept for the launch.
    platform()->drawFrame(1.f / 60.f);
    EXPECT_FALSE(platform()->isLaunched());
    EXPECT_TRUE(app_->take().empty());

    startAndLaunch();
    // Twice: a second start, a second surface, a second loss, a second pause.
    platform()->start(100, 100, "/elsewhere", "", "fr");
    platform()->surfaceCreated();
    platform()->surfaceCreated();
    platform()->drawFrame(1.f / 60.f);
    EXPECT_TRUE(platform()->hasSurface());
    // Still the first start's size and language: the second start's 100 by 100 and "fr" changed
    // nothing.
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize().width, 640.f);
    EXPECT_EQ(engine::currentLanguageCode(), "de");
    platform()->surfaceLost();
    platform()->surfaceLost();
    platform()->pause();
    platform()->pause();
    platform()->drawFrame(1.f / 60.f);
    EXPECT_FALSE(platform()->hasSurface());
    // Losing the surface takes the renderer away as well, so code that runs in a frame between two
    // surfaces must expect a null one.
    EXPECT_EQ(engine::Director::getInstance()->getRenderer(), nullptr);
    platform()->resume();
    platform()->resume();
    // After the loss: frames run without drawing, input still arrives.
    platform()->backKey();
    platform()->drawFrame(1.f / 60.f);
    // A negative frame time must not upset the frame; it adds no line to those checked below.
    platform()->drawFrame(-1.f);
    // Two pauses give one "background" and two resumes one "foreground". The back key pressed
    // without a surface still arrives, after them.
    EXPECT_EQ(app_->take(), (std::vector<std::string>{"background", "foreground", "back"}));
}

TEST_F(AndroidPlatformTest, NonsenseSizesAndCoordinatesAreDropped) {
    platform()->start(0, -5, files_, "", "en");
    platform()->drawFrame(1.f / 60.f);
    EXPECT_TRUE(platform()->isLaunched())
        << "the game starts; the frame size waits for the surface";
    engine::Director* director = engine::Director::getInstance();
    // A copy, not a reference: the loop compares the Director's size with what it was before the
    // bad sizes came.
    const engine::Size kept = director->getFrameSize();
    // A zero, a negative and an absurdly large side. One bad side is enough to drop the whole
    // size, so the good 480 is not taken over either.
    for (auto size :
         {std::make_pair(0, 480), std::make_pair(320, -1), std::make_pair(100000, 480)}) {
        platform()->surfaceChanged(size.first, size.second);
        platform()->drawFrame(1.f / 60.f);
        EXPECT_EQ(director->getFrameSize().width, kept.width) << size.first << "x" << size.second;
        EXPECT_EQ(director->getFrameSize().height, kept.height) << size.first << "x" << size.second;
    }
    // Drops the "launch" line, so the count at the end is of input alone.
    app_->take();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    platform()->touchBegan(0, nan, 10);
    platform()->touchMoved(0, 10, inf);
    platform()->accelerometer(nan, 0, -1, 0);
    platform()->touchBegan(1, 0, 0);
    // The frame time is no number either, yet the queued input is still delivered in this frame.
    platform()->drawFrame(nan);
    EXPECT_EQ(app_->take().size(), 1u) << "only the good touch arrives";
}

TEST_F(AndroidPlatformTest, TouchPixelsBecomeDesignPointsAtTheNextFrame) {
    startAndLaunch(640, 960);
    // A 640 by 960 frame shown as 320 by 480 gives two pixels to a point. Pixels count from the
    // top and points from the bottom, so (320, 480) becomes (160, 240), (0, 0) becomes (0, 480)
    // and (640, 960) becomes (320, 0).
    engine::Director::getInstance()->setDesignResolutionSize(320, 480,
                                                             engine::ResolutionPolicy::NoBorder);
    platform()->touchBegan(3, 320, 480);
    platform()->touchMoved(3, 0, 0);
    platform()->touchEnded(3, 640, 960);
    platform()->accelerometer(0.5, -0.25, -1, 2.0);
    EXPECT_TRUE(app_->take().empty()) << "nothing reaches the game between frames";
    platform()->drawFrame(1.f / 60.f);
    EXPECT_EQ(app_->take(), (std::vector<std::string>{"began 3 160 240", "moved 3 0 480",
                                                      "ended 3 320 0", "tilt 0.5 -0.25 -1"}));
    // A new size reaches the Director, and the game hears of it.
    int resized = 0;
    platform()->setFrameSizeListener([&] { ++resized; });
    platform()->surfaceChanged(640, 960);
    platform()->surfaceChanged(1080, 1920);
    platform()->drawFrame(1.f / 60.f);
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize().width, 1080.f);
    // The frame was 640 by 960 already, so the first surfaceChanged is no change and only 1080 by
    // 1920 is told.
    EXPECT_EQ(resized, 1) << "only a size that changed counts";
    // The listener refers to the local counter, so it is removed before the sizes are set back and
    // before the test ends.
    platform()->setFrameSizeListener(nullptr);
    // Brings back two pixels to a point, so that the touch below lands on (160, 240) again.
    engine::Director::getInstance()->setFrameSize(640, 960);
    engine::Director::getInstance()->setDesignResolutionSize(320, 480,
                                                             engine::ResolutionPolicy::NoBorder);
    // A finger down when the activity leaves is cancelled before the background.
    platform()->touchBegan(1, 320, 480);
    platform()->pause();
    platform()->drawFrame(1.f / 60.f);
    // The activity sent no end for the finger; the pause itself cancels it, at its last place, and
    // the game hears that before "background".
    EXPECT_EQ(app_->take(),
              (std::vector<std::string>{"began 1 160 240", "cancelled 1 160 240", "background"}));
}

// The input queue under load: a UI thread sends strokes while the drawing
// thread runs frames. Every event arrives once, in order, on the drawing
// thread. (The ThreadSanitizer build runs this too.)
TEST_F(AndroidPlatformTest, ThreadsInputFromAnyThreadArrivesInOrderOnTheDrawingThread) {
    startAndLaunch(320, 480);
    // One pixel to one point, so x passes through unchanged and the pixel row 480 becomes 0 in the
    // expected lines.
    engine::Director::getInstance()->setDesignResolutionSize(320, 480,
                                                             engine::ResolutionPolicy::ExactFit);
    constexpr int kStrokes = 2000;
    constexpr int kMoves = 5;
    std::atomic<bool> done{false};
    std::thread ui([&] {
        for (int s = 0; s < kStrokes; ++s) {
            platform()->touchBegan(0, 0, 480);
            for (int m = 1; m <= kMoves; ++m) platform()->touchMoved(0, float(m), 480);
            // The stroke's number is its x, so a stroke that is lost, doubled or out of place
            // shows in the comparison. It runs to 1999, beyond the 320 wide frame, and must arrive
            // unclamped.
            platform()->touchEnded(0, float(s), 480);
            if (s % 500 == 0) platform()->backKey();
        }
        // Set after the last input has been sent, so the drawing loop cannot stop while strokes
        // are still to come.
        done = true;
    });
    // Surface and memory calls compete with the input for the queue. They must add no line and,
    // since the size stays 320 by 480, must not move a touch.
    std::thread lifecycle([&] {
        for (int i = 0; i < 20; ++i) {
            platform()->lowMemory();
            platform()->surfaceCreated();
            platform()->surfaceChanged(320, 480);
        }
    });
    std::vector<std::string> lines;
    while (!done) {
        platform()->drawFrame(1.f / 60.f);
        for (std::string& line : app_->take()) lines.push_back(line);
    }
    ui.join();
    lifecycle.join();
    // Calls may have been queued after the loop's last frame. With both threads joined nothing
    // more can come, so one more frame empties the queue.
    platform()->drawFrame(1.f / 60.f);
    for (std::string& line : app_->take()) lines.push_back(line);

    // Seven lines a stroke and a "back" after strokes 0, 500, 1000 and 1500: 14004 lines in all,
    // compared in order.
    std::vector<std::string> expected;
    for (int s = 0; s < kStrokes; ++s) {
        expected.push_back("began 0 0 0");
        for (int m = 1; m <= kMoves; ++m) expected.push_back("moved 0 " + std::to_string(m) + " 0");
        expected.push_back("ended 0 " + std::to_string(s) + " 0");
        if (s % 500 == 0) expected.push_back("back");
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(app_->strangerCalls(), 0);
    EXPECT_EQ(platform()->getQueuedCallCount(), 0u);
}

}  // namespace
