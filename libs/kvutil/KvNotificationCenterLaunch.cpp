// KvNotificationCenter::onLaunch lives apart from the rest of the center so
// that the queue and the center build without the scene director (the
// thread-sanitised queue test links only them).
#include "libs/kvutil/KvNotificationCenter.h"

#include "engine/scene/Director.h"
#include "libs/kvutil/KvNotificationQueue.h"

void KvNotificationCenter::onLaunch() {
    KvNotificationQueue::sharedQueue()->startDelivery(
        engine::Director::getInstance()->getScheduler());
}
