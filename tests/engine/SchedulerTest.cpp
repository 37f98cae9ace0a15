/*
 * Steps a scheduler by hand with chosen time steps and checks which callbacks ran, in what order
 * and with what elapsed time. Each test owns its scheduler, so nothing carries over between them.
 * Targets log their name on a frame update, while timers are lambdas tied to a target and a key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Scheduler.h"

using namespace engine;

namespace {

struct Target : Ref {
    Target(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void update(float) override { log_->push_back(name_); }
    std::vector<std::string>* log_;
    std::string name_;
};

// The timer is scheduled first yet runs last: frame updates go before timers whatever their order
// of scheduling. Among updates -5 precedes 0, and a and c tie and keep their order.
TEST(Scheduler, UpdatesRunByPriorityThenInScheduleOrderThenTimers) {
    Scheduler s;
    std::vector<std::string> log;
    Target a(&log, "a"), b(&log, "b"), c(&log, "c");
    s.schedule([&](float) { log.push_back("timer"); }, &a, 0.f, false, "t");
    s.scheduleUpdate(&a, 0, false);
    s.scheduleUpdate(&b, -5, false);
    s.scheduleUpdate(&c, 0, false);
    s.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c", "timer"}));
}

TEST(Scheduler, IntervalTimerFirstFiresAfterItsIntervalWithTheElapsedTime) {
    Scheduler s;
    std::vector<float> calls;
    // The null log is never touched, because this target has no frame update scheduled, only a
    // timer.
    Target t(nullptr, "");
    s.schedule([&](float e) { calls.push_back(e); }, &t, 60.f, false, "minute");
    for (int i = 0; i < 59; ++i) s.update(1.f);
    EXPECT_TRUE(calls.empty());
    s.update(1.f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0], 60.f);
    for (int i = 0; i < 60; ++i) s.update(1.f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(Scheduler, RepeatCountAndDelay) {
    Scheduler s;
    int calls = 0;
    Target t(nullptr, "");
    // Interval 1, two repeats, delay 3: the first call comes at 3 + 1 = 4 seconds. The repeats
    // come on top of it, making 3 calls, after which the timer removes itself.
    s.schedule([&](float) { ++calls; }, &t, 1.f, 2, 3.f, false, "r");
    for (int i = 0; i < 3; ++i) s.update(1.f);
    EXPECT_EQ(calls, 0);
    s.update(1.f);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 10; ++i) s.update(1.f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(s.isScheduled("r", &t));
}

TEST(Scheduler, PausedTargetsAreSkippedAndResume) {
    Scheduler s;
    std::vector<std::string> log;
    Target a(&log, "a");
    s.scheduleUpdate(&a, 0, true);
    s.update(0.1f);
    EXPECT_TRUE(log.empty());
    s.resumeTarget(&a);
    s.update(0.1f);
    EXPECT_EQ(log.size(), 1u);
}

TEST(Scheduler, ACallbackMayUnscheduleItselfAndOthers) {
    Scheduler s;
    std::vector<std::string> log;
    Target a(&log, "a"), b(&log, "b");
    s.scheduleUpdate(&b, 1, false);
    // The callback removes its own entry while it is running, so the scheduler has to keep it
    // alive until it returns.
    s.schedule([&](float) { s.unscheduleAllForTarget(&a); s.unscheduleUpdate(&b); }, &a, 0.f,
               false, "k");
    s.scheduleUpdate(&a, 0, false);
    s.update(0.1f);  // a, b, then the timer removes both
    s.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(Scheduler, EntriesAddedDuringAFrameStartNextFrame) {
    Scheduler s;
    std::vector<std::string> log;
    Target a(&log, "a"), b(&log, "b");
    // With zero repeats the timer fires once. Priority -100 would put b ahead of the others, but
    // it still waits for the next frame.
    s.schedule([&](float) { s.scheduleUpdate(&b, -100, false); }, &a, 0.f, 0, 0.f, false, "once");
    s.update(0.1f);
    EXPECT_TRUE(log.empty());
    s.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

}  // namespace
