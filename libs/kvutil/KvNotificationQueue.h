#pragma once

#include <pthread.h>

#include <vector>

#include "engine/base/Ref.h"
#include "libs/kvutil/KvNotificationEvent.h"

namespace engine {
class Scheduler;
}

/// Carries events from any thread to the main thread.
///
/// Reporting threads append under the mutex; once per frame the main thread
/// takes the whole pending list under the mutex and delivers it outside the
/// lock through `KvNotificationCenter::addNotification`, so an event posted
/// during delivery waits for the next frame. Created on first use (from any
/// thread), never destroyed; delivery starts with `startDelivery`.
class KvNotificationQueue : public engine::Ref {
public:
    /// The one queue; the first call constructs it and runs `init()`.
    /// Callable from any thread.
    static KvNotificationQueue* sharedQueue();

    /// Delivers every pending event, in arrival order. Main thread; the
    /// elapsed seconds are ignored.
    virtual void checkNotifications(float dt);
    /// Prepares the mutex. Run once by `sharedQueue()`.
    virtual bool init();
    /// Appends the event to the pending list. Any thread. Pass with std::move
    /// from a reporting thread, so the payload's count is not touched there.
    /// With `kMaxPending` events waiting, the event is dropped (a peer that
    /// floods the queue cannot grow it without end); the main thread logs
    /// the drops, one line at most each second.
    ///
    virtual void addNotificationToQueue(KvNotificationEvent event);

    /// Schedules `checkNotifications` every frame on `scheduler` (not owned),
    /// once; later calls do nothing. Main thread.
    void startDelivery(engine::Scheduler* scheduler);
    bool isDelivering() const { return scheduler_ != nullptr; }

    /// Number of events waiting for the next delivery. Any thread.
    size_t pendingCount();

    /// Far more than a frame ever carries (a handful of reports).
    static constexpr size_t kMaxPending = 10000;
    static constexpr float kSecondsBetweenDropLines = 1.f;

private:
    void reportDropped(size_t dropped, float dt);

    KvNotificationQueue() = default;
    ~KvNotificationQueue() override;

    std::vector<KvNotificationEvent> pending_;
    pthread_mutex_t mutex_;
    bool mutexReady_ = false;
    size_t dropped_ = 0;  // under the mutex
    // Main thread only.
    size_t droppedUnreported_ = 0;
    float secondsSinceDropLine_ = 0.f;
    bool droppedEver_ = false;
    engine::Scheduler* scheduler_ = nullptr;
};
