// KvNotificationCenter::onLaunch lives apart from the rest of the center so
// that the queue and the center build without the scene director (the
// thread-sanitised queue test links only them).
#include "libs/kvutil/KvNotificationCenter.h"

#if __has_include("engine/scene/Director.h")
#include "engine/scene/Director.h"
#define KV_HAVE_DIRECTOR 1
#endif
#include "engine/base/Log.h"
#include "libs/kvutil/KvNotificationQueue.h"

void KvNotificationCenter::onLaunch() {
#ifdef KV_HAVE_DIRECTOR
    KvNotificationQueue::sharedQueue()->startDelivery(
        engine::Director::getInstance()->getScheduler());
#else
    KvNotificationQueue::sharedQueue();
    engine::log("KvNotificationCenter: no director yet, queue delivery not started");
#endif
}
