#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/FlatPointerSet.h"
#include "engine/base/Ref.h"

namespace engine {

using SchedulerCallback = std::function<void(float)>;

/// Calls per-frame updates and interval timers on reference-counted targets.
///
/// Order of calls within a frame is deterministic: per-frame updates by
/// priority (lower first) and then by the order they were scheduled, then
/// timers in the order they were scheduled. Targets are not retained: a target
/// must unschedule itself before it dies (nodes do so in their clean-up and
/// destructor). Entries added during a frame first run on the next frame.
/// Main thread only.
class Scheduler : public Ref {
public:
    static constexpr unsigned int kRepeatForever = 0xffffffffu;

    Scheduler() = default;
    ~Scheduler() override;

    /// Calls `target->update(dt)` every frame.
    void scheduleUpdate(Ref* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    /// Calls `callback(elapsed)` every `interval` seconds (0 = every frame),
    /// first after `delay` + `interval`, then `repeat` more times (or forever).
    /// Re-scheduling the same key on the same target changes its interval.
    void schedule(SchedulerCallback callback, Ref* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(SchedulerCallback callback, Ref* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key);
    }
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;
    bool isUpdateScheduled(const Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    /// Multiplies every dt handed out (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// One frame: every live update, then every due timer.
    void update(float dt) override;

private:
    struct UpdateEntry {
        Ref* target;
        int priority;
        unsigned long order;
        bool dead;
    };
    struct TimerEntry {
        Ref* target;
        std::string key;
        SchedulerCallback callback;
        float interval;
        float delay;
        float elapsed;
        unsigned int repeat;  // further calls after the first
        unsigned int timesCalled;
        unsigned long order;
        bool dead;
    };

    void setPausedOnFirstUse(Ref* target, bool paused);
    bool hasEntries(const Ref* target) const;
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerEntry> pendingTimers_;
    FlatPointerSet<Ref> paused_;
    unsigned long nextOrder_ = 0;
    float timeScale_ = 1.f;
    bool updating_ = false;
};

}  // namespace engine
