// Touchscreen fingers reach the engine as fingers of their own, several at
// once, beside the mouse's finger 0.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "platform/desktop/FingerTracker.h"

namespace {

struct Recorder : engine::TouchDelegate {
    std::vector<std::string> phases;
    bool touchBegan(engine::Touch* t) override { return note("began", t), true; }
    void touchMoved(engine::Touch* t) override { note("moved", t); }
    void touchEnded(engine::Touch* t) override { note("ended", t); }
    void touchCancelled(engine::Touch* t) override { note("cancelled", t); }
    void note(const char* phase, engine::Touch* t) {
        phases.push_back(std::string(phase) + " " + std::to_string(t->getID()) + " " +
                         std::to_string(static_cast<int>(t->getLocation().x)));
    }
};

using skykick::desktop::FingerTracker;

// What the window does with the tracker's events: hands them to the dispatcher.
void deliverTo(engine::TouchDispatcher& touches, const std::optional<engine::InputEvent>& event) {
    if (!event) return;
    switch (event->kind) {
        case engine::InputEvent::Kind::TouchBegan: touches.touchBegan(event->finger, event->point); break;
        case engine::InputEvent::Kind::TouchMoved: touches.touchMoved(event->finger, event->point); break;
        case engine::InputEvent::Kind::TouchEnded: touches.touchEnded(event->finger, event->point); break;
        default: break;
    }
}

TEST(FingerTracker, SeveralFingersAtOnceKeepTheirOwnIds) {
    engine::TouchDispatcher touches;
    Recorder recorder;
    touches.addTargetedDelegate(&recorder, 0, false);
    FingerTracker fingers;
    const int64_t screen = 5;
    // SDL's finger ids are large and arbitrary; the engine's stay small, from 1.
    deliverTo(touches, fingers.down(screen, 9001, {10, 0}));
    deliverTo(touches, fingers.down(screen, 9002, {20, 0}));
    touches.touchBegan(0, {99, 0});  // the mouse meanwhile
    deliverTo(touches, fingers.move(screen, 9001, {11, 0}));
    deliverTo(touches, fingers.up(screen, 9001, {12, 0}));
    deliverTo(touches, fingers.down(screen, 9003, {30, 0}));  // takes the free id 1 again
    deliverTo(touches, fingers.move(screen, 9002, {21, 0}));
    deliverTo(touches, fingers.up(screen, 7, {0, 0}));           // a finger never seen: nothing
    deliverTo(touches, fingers.move(screen + 1, 9002, {0, 0}));  // same finger id, other device: nothing
    EXPECT_EQ(touches.getActiveTouchCount(), 3u);
    EXPECT_EQ(fingers.fingersDown(), 2u);
    EXPECT_EQ(recorder.phases,
              (std::vector<std::string>{"began 1 10", "began 2 20", "began 0 99", "moved 1 11",
                                        "ended 1 12", "began 1 30", "moved 2 21"}));
    touches.removeDelegate(&recorder);
}

}  // namespace
