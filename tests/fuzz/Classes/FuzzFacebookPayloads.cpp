// The Facebook byte payloads of the JNI path, as the application layer's
// reportEventWithData hands them over: the first byte picks the code (3 a
// request result, 4 a list of requests, anything else), the rest is the
// serialised record. The queue carries the event to its listeners on the
// next frame: the application object's handling and the social inbox.
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "Classes/GameAppNotifications.h"
#include "Classes/io/Analitics.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "Classes/io/Social.h"
#include "engine/base/AutoreleasePool.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationCenterListener.h"
#include "libs/kvutil/KvNotificationQueue.h"
#include "tests/fuzz/support/FuzzGameWorld.h"

namespace {

// Stands in for the application object, which is the first listener.
class ApplicationListener : public KvNotificationCenterListener {
public:
    void onNotification(const KvNotificationEvent& event) override { handleGameAppNotification(event); }
};

const int kCodes[] = {3, 4, 1, 7};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = skykick::fuzz::prepareGameWorld();
    static ApplicationListener* application = [] {
        auto* listener = new ApplicationListener();
        KvNotificationCenter::sharedCenter()->addListener(listener);
        return listener;
    }();
    (void)application;
    if (size < 1) return 0;
    Social::sharedSocial();  // registered as a listener, with its inbox
    const int code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    KvFacebook::reportEventWithData(code, size > 1 ? data + 1 : nullptr, static_cast<int>(size - 1));
    KvNotificationQueue::sharedQueue()->checkNotifications(1.f / 60.f);
    // A fresh inbox and profile for the next input, so it never grows.
    Social::resetSharedSocialForTesting();
    Player::resetSharedPlayerForTesting();
    Analitics::resetSharedAnaliticsForTesting();
    recordfile::forgetRecordsNotSavedForTesting();
    for (const char* name : {"social.protobuf", "player.protobuf", "analytics.protobuff"})
        ::unlink((dir + name).c_str());
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
