#include "libs/kvutil/KvNotificationCenter.h"

#include <algorithm>

#include "libs/kvutil/KvNotificationCenterListener.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationQueue.h"

KvNotificationCenter* KvNotificationCenter::sharedCenter() {
    // A function-local static is built once even when the first call comes
    // from a reporting thread.
    static KvNotificationCenter* center = new KvNotificationCenter();
    return center;
}

void KvNotificationCenter::addListener(KvNotificationCenterListener* listener) {
    if (!listener || hasListener(listener)) return;
    listeners_.push_back(listener);
}

void KvNotificationCenter::removeListener(KvNotificationCenterListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    size_t removed = static_cast<size_t>(it - listeners_.begin());
    listeners_.erase(it);
    // A delivery in progress must not skip the listener that slides into the
    // removed one's place.
    for (size_t* next : deliveryCursors_)
        if (removed < *next) --*next;
}

bool KvNotificationCenter::hasListener(const KvNotificationCenterListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void KvNotificationCenter::addNotification(const KvNotificationEvent& event) {
    // By index, reading the size each step: a listener may add or remove
    // listeners while it handles the event; listeners added meanwhile get it
    // too, removed ones do not, and nobody is skipped.
    size_t next = 0;
    deliveryCursors_.push_back(&next);
    while (next < listeners_.size()) {
        KvNotificationCenterListener* listener = listeners_[next++];
        listener->onNotification(event);
    }
    deliveryCursors_.pop_back();
}

void KvNotificationCenter::addNotificationToQueue(const KvNotificationEvent& event) {
    KvNotificationQueue::sharedQueue()->addNotificationToQueue(event);
}
