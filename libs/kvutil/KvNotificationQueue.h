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
    virtual void addNotificationToQueue(KvNotificationEvent event);

    /// Schedules `checkNotifications` every frame on `scheduler` (not owned),
    /// once; later calls do nothing. Main thread.
    void startDelivery(engine::Scheduler* scheduler);
    bool isDelivering() const { return scheduler_ != nullptr; }

    /// Number of events waiting for the next delivery. Any thread.
    size_t pendingCount();

private:
    KvNotificationQueue() = default;
    ~KvNotificationQueue() override;

    std::vector<KvNotificationEvent> pending_;
    pthread_mutex_t mutex_;
    bool mutexReady_ = false;
    engine::Scheduler* scheduler_ = nullptr;
};
