/*
 * Drives per-frame updates in priority order and then keyed timers, both skipped while their
 * target is paused. Callbacks may schedule and unschedule freely during update(): removals only
 * mark entries dead and additions wait in pending lists, so the lists being walked keep their
 * size. compact() then drops the dead entries and merges the pending ones; outside update()
 * changes take effect at once.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() = default;

// Pending entries count and dead ones do not, so a target whose last entry was just unscheduled is
// treated as new.
bool Scheduler::hasEntries(const Ref* target) const {
    for (const auto& u : updates_) if (u.target == target && !u.dead) return true;
    for (const auto& u : pendingUpdates_) if (u.target == target && !u.dead) return true;
    for (const auto& t : timers_) if (t.target == target && !t.dead) return true;
    for (const auto& t : pendingTimers_) if (t.target == target && !t.dead) return true;
    return false;
}

void Scheduler::setPausedOnFirstUse(Ref* target, bool paused) {
    // The paused flag of a target is set by its first entry; later entries
    // follow the target's current state.
    if (hasEntries(target)) return;
    if (paused) paused_.insert(target);
    else paused_.erase(target);
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused) {
    if (!target) return;
    // A second call while scheduled changes nothing, not even the priority; unschedule first to
    // move a target.
    if (isUpdateScheduled(target)) return;
    setPausedOnFirstUse(target, paused);
    UpdateEntry e{target, priority, nextOrder_++, false};
    if (updating_) {
        pendingUpdates_.push_back(e);
        return;
    }
    // upper_bound places the entry behind those of equal priority, so these run in the order they
    // were scheduled: a new 0 among 0, 0, 5 goes to third place.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), e,
                                [](const UpdateEntry& a, const UpdateEntry& b) {
                                    return a.priority < b.priority;
                                });
    updates_.insert(pos, e);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    // Marking takes effect within the running frame, as update() checks the flag when it reaches
    // the entry.
    for (auto& u : updates_) if (u.target == target) u.dead = true;
    for (auto& u : pendingUpdates_) if (u.target == target) u.dead = true;
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    for (const auto& u : updates_) if (u.target == target && !u.dead) return true;
    for (const auto& u : pendingUpdates_) if (u.target == target && !u.dead) return true;
    return false;
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!target || !callback) return;
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& t : *list) {
            if (!t.dead && t.target == target && t.key == key) {
                // A live timer with this target and key gets only the new interval; its callback,
                // repeat count, delay and elapsed time stay as they were.
                t.interval = interval;
                return;
            }
        }
    }
    setPausedOnFirstUse(target, paused);
    TimerEntry e{target, key, std::move(callback), interval, delay, 0.f, repeat, 0, nextOrder_++,
                 false};
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(e));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && t.key == key) t.dead = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    unscheduleUpdate(target);
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target) t.dead = true;
    paused_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& u : updates_) u.dead = true;
    for (auto& u : pendingUpdates_) u.dead = true;
    for (auto& t : timers_) t.dead = true;
    for (auto& t : pendingTimers_) t.dead = true;
    paused_.clear();
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    for (const auto* list : {&timers_, &pendingTimers_})
        for (const auto& t : *list)
            if (!t.dead && t.target == target && t.key == key) return true;
    return false;
}

// Needs no entry to exist, but a flag set beforehand does not last: the target's first entry
// overwrites it with its own `paused` argument.
void Scheduler::pauseTarget(Ref* target) { paused_.insert(target); }
void Scheduler::resumeTarget(Ref* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const Ref* target) const { return paused_.contains(target); }

// Must not run while update() walks the lists, since it moves and erases entries; hence the
// `updating_` test before the calls above. Removal keeps the order of the survivors.
void Scheduler::compact() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const UpdateEntry& u) { return u.dead; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const TimerEntry& t) { return t.dead; }),
                  timers_.end());
    for (auto& u : pendingUpdates_) {
        if (u.dead) continue;
        // The same placement rule as in scheduleUpdate(), so a deferred entry ends up behind
        // earlier ones of equal priority.
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), u,
                                    [](const UpdateEntry& a, const UpdateEntry& b) {
                                        return a.priority < b.priority;
                                    });
        updates_.insert(pos, u);
    }
    pendingUpdates_.clear();
    for (auto& t : pendingTimers_)
        if (!t.dead) timers_.push_back(std::move(t));
    pendingTimers_.clear();
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    // Index loops: a callback may mark entries dead but never reallocates the
    // lists while updating_ is set.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& u = updates_[i];
        if (u.dead || isTargetPaused(u.target)) continue;
        u.target->update(dt);
    }
    // Timers run after the updates. One scheduled during this frame is still pending and starts
    // counting in the next.
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].dead || isTargetPaused(timers_[i].target)) continue;
        TimerEntry& t = timers_[i];
        t.elapsed += dt;
        // The delay comes on top of the interval, for the first call only: interval 1 and delay 2
        // fire after 3 seconds, then every second.
        float due = t.interval + (t.timesCalled == 0 ? t.delay : 0.f);
        // An interval of zero or less means a call on every frame once the first has been made.
        if (t.interval <= 0.f && t.timesCalled > 0) due = 0.f;
        if (t.elapsed < due) continue;
        float elapsed = t.elapsed;
        // Overshoot is dropped, not carried over, and a timer fires at most once per frame. With
        // interval 0.5 and steps of 0.2 it fires at about 0.6, which is the time the callback
        // receives.
        t.elapsed = 0.f;
        ++t.timesCalled;
        // `repeat` counts the calls after the first: 0 gives one call, 2 gives three.
        bool last = t.repeat != kRepeatForever && t.timesCalled > t.repeat;
        // Copy: the callback may unschedule (and so destroy) its own entry.
        SchedulerCallback callback = t.callback;
        // Marked before the call, so the callback can schedule the same key again and get a new
        // entry instead of only changing the interval of this finished one.
        if (last) t.dead = true;
        callback(elapsed);
    }
    // Cleared before compact(), whose merge makes this frame's additions live for the next one.
    updating_ = false;
    compact();
}

}  // namespace engine
