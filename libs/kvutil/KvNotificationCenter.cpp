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
    if (it != listeners_.end()) listeners_.erase(it);
}

bool KvNotificationCenter::hasListener(const KvNotificationCenterListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void KvNotificationCenter::addNotification(const KvNotificationEvent& event) {
    // By index, reading the size each step: a listener may add or remove
    // listeners while it handles the event.
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->onNotification(event);
}

void KvNotificationCenter::addNotificationToQueue(const KvNotificationEvent& event) {
    KvNotificationQueue::sharedQueue()->addNotificationToQueue(event);
}
