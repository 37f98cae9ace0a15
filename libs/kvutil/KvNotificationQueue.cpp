#include "libs/kvutil/KvNotificationQueue.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "libs/kvutil/KvNotificationCenter.h"

namespace {
const char* const kDeliveryKey = "KvNotificationQueue::checkNotifications";
const float kEveryFrame = 0.f;

class QueueLock {
public:
    explicit QueueLock(pthread_mutex_t* mutex) : mutex_(mutex) { pthread_mutex_lock(mutex_); }
    ~QueueLock() { pthread_mutex_unlock(mutex_); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    pthread_mutex_t* mutex_;
};
}  // namespace

KvNotificationQueue* KvNotificationQueue::sharedQueue() {
    // Built once, whichever thread asks first; init() runs inside the same
    // guarded initialisation so no thread sees an unready mutex.
    static KvNotificationQueue* queue = [] {
        auto* q = new KvNotificationQueue();
        q->init();
        return q;
    }();
    return queue;
}

KvNotificationQueue::~KvNotificationQueue() {
    if (scheduler_) scheduler_->unscheduleAllForTarget(this);
    if (mutexReady_) pthread_mutex_destroy(&mutex_);
}

bool KvNotificationQueue::init() {
    if (mutexReady_) return true;
    mutexReady_ = pthread_mutex_init(&mutex_, nullptr) == 0;
    return mutexReady_;
}

void KvNotificationQueue::startDelivery(engine::Scheduler* scheduler) {
    if (scheduler_ || !scheduler) return;
    scheduler_ = scheduler;
    scheduler_->schedule([this](float dt) { checkNotifications(dt); }, this, kEveryFrame, false,
                         kDeliveryKey);
}

void KvNotificationQueue::addNotificationToQueue(KvNotificationEvent event) {
    {
        QueueLock lock(&mutex_);
        if (pending_.size() < kMaxPending) {
            pending_.push_back(std::move(event));
            return;
        }
        ++dropped_;
    }
    // Dropped: the event never reached the queue, so its payload is still
    // this thread's alone and goes with it here.
}

void KvNotificationQueue::reportDropped(size_t dropped, float dt) {
    droppedUnreported_ += dropped;
    secondsSinceDropLine_ += dt;
    // One line at the first drop, then at most one a second while a flood lasts.
    if (droppedUnreported_ == 0) return;
    if (droppedEver_ && secondsSinceDropLine_ < kSecondsBetweenDropLines) return;
    engine::log("Notification queue full (%zu events): %zu reports dropped", kMaxPending, droppedUnreported_);
    droppedEver_ = true;
    droppedUnreported_ = 0;
    secondsSinceDropLine_ = 0.f;
}

size_t KvNotificationQueue::pendingCount() {
    QueueLock lock(&mutex_);
    return pending_.size();
}

void KvNotificationQueue::checkNotifications(float dt) {
    std::vector<KvNotificationEvent> delivering;
    size_t dropped = 0;
    {
        QueueLock lock(&mutex_);
        delivering.swap(pending_);
        std::swap(dropped, dropped_);
    }
    reportDropped(dropped, dt);
    KvNotificationCenter* center = KvNotificationCenter::sharedCenter();
    for (const KvNotificationEvent& event : delivering) center->addNotification(event);
    // The payloads' last references go here, on the main thread.
}
