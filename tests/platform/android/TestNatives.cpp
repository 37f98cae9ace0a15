// Test-only natives of the Android boundary, compiled only into the test
// variant of the library (skykick_android_test): the JVM driver uses them to
// run frames, to see what the notification center delivered and to make the
// game's outgoing bridge calls.
#include <jni.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "libs/kvutil/KvAds.h"
#include "libs/kvutil/KvBridgeCall.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvGoogleAnalytics.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationCenterListener.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationQueue.h"
#include "libs/kvutil/KvScoreloop.h"
#include "libs/kvutil/ObjectWrapper.h"
#include "libs/kvutil/SupportMenu.h"
#include "libs/kvutil/kvuitil.pb.h"
#include "platform/android/JniBridgeBackend.h"

namespace {

const float kFrameSeconds = 1.f / 60.f;

// Writes one line per delivered event: "type value payload".
class RecordingListener : public KvNotificationCenterListener {
public:
    void onNotification(const KvNotificationEvent& event) override {
        std::ostringstream line;
        line << event.type << ' ' << event.value << ' ';
        engine::Ref* data = event.getData();
        if (!data) {
            line << "none";
        } else if (auto* list = dynamic_cast<ObjectWrapper<kvutil::FBNotificationsList*>*>(data)) {
            const kvutil::FBNotificationsList* record = list->getValue();
            line << "list n=" << record->notifications_size();
            for (const kvutil::FBNotification& n : record->notifications())
                line << " [" << n.id() << '|' << n.from().id() << '|' << n.from().name() << '|'
                     << n.data() << ']';
        } else if (auto* result = dynamic_cast<ObjectWrapper<kvutil::FBRequestResult*>*>(data)) {
            const kvutil::FBRequestResult* record = result->getValue();
            line << "result tag=" << record->tag() << " users=";
            for (int i = 0; i < record->user_size(); ++i)
                line << (i ? "," : "") << record->user(i);
        } else {
            line << "other";
        }
        lines.push_back(line.str());
    }
    std::vector<std::string> lines;
};

engine::Scheduler* testScheduler() {
    static engine::Scheduler* scheduler = new engine::Scheduler();
    return scheduler;
}

RecordingListener* recorder() {
    static RecordingListener* listener = new RecordingListener();
    return listener;
}

jbyteArray utf8Bytes(JNIEnv* env, const std::string& text) {
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    if (bytes)
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                                reinterpret_cast<const jbyte*>(text.data()));
    return bytes;
}

// Every outgoing operation of the bridges, in a fixed order the driver knows.
void callEveryBridge() {
    SupportMenu::showRateApp();
    SupportMenu::showLike();
    SupportMenu::postToFacebookWallWithAppLink("Skykick", "I kicked 1 234 points",
                                               "Keep the ball up", "Caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80");
    SupportMenu::showExit();
    SupportMenu::saveScreenshot();
    KvAds::sharedAds()->hideAds();  // the double throws: the exception must be cleared
    KvAds::sharedAds()->showAds();
    KvFacebook::sharedFacebook()->sendRequest("Sending you a gift :)", "send_help",
                                              "100,200,300", 1);
    KvFacebook::sharedFacebook()->postToWall("a", "b", "c", "d", "e");
    KvFacebook::sharedFacebook()->readNotifications();
    KvGoogleAnalytics* analytics = KvGoogleAnalytics::sharedAnalytics();
    analytics->sendView("Main Menu");
    analytics->sendEvent("game", "kick", "first", 42);
    analytics->setCustomDimension(1, "variant 2");
    analytics->setCustomMetric(2, 7);
    analytics->sendTiming("load", 1500, "atlas", "hd");
    KvScoreloop::sharedScoreloop()->submitScore(1234, 0);
    KvScoreloop::sharedScoreloop()->showLeaderboardWithBestScore(5678, 0);
    KvScoreloop::sharedScoreloop()->showLeaderboard();  // missing in the doubles
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_korvanta_kvutil_NativeTestHooks_startDelivery(JNIEnv*, jclass) {
    KvNotificationCenter::sharedCenter()->addListener(recorder());
    KvNotificationQueue::sharedQueue()->startDelivery(testScheduler());
}

JNIEXPORT void JNICALL Java_com_korvanta_kvutil_NativeTestHooks_runFrames(JNIEnv*, jclass,
                                                                        jint frames) {
    for (jint i = 0; i < frames; ++i) {
        testScheduler()->update(kFrameSeconds);
        engine::AutoreleasePool::getInstance().drain();
    }
}

JNIEXPORT jint JNICALL Java_com_korvanta_kvutil_NativeTestHooks_pendingCount(JNIEnv*, jclass) {
    return static_cast<jint>(KvNotificationQueue::sharedQueue()->pendingCount());
}

// The delivered lines since the last call, joined with '\n', as UTF-8 bytes.
JNIEXPORT jbyteArray JNICALL Java_com_korvanta_kvutil_NativeTestHooks_takeDelivered(JNIEnv* env,
                                                                                  jclass) {
    std::string joined;
    for (const std::string& line : recorder()->lines) joined += line + "\n";
    recorder()->lines.clear();
    return utf8Bytes(env, joined);
}

JNIEXPORT void JNICALL Java_com_korvanta_kvutil_NativeTestHooks_callBridges(JNIEnv*, jclass) {
    callEveryBridge();
}

// The same calls from a thread the JVM has never seen: the backend attaches it.
JNIEXPORT void JNICALL Java_com_korvanta_kvutil_NativeTestHooks_callBridgesFromNativeThread(
    JNIEnv*, jclass) {
    std::thread thread(callEveryBridge);
    thread.join();
}

JNIEXPORT jint JNICALL Java_com_korvanta_kvutil_NativeTestHooks_getStoreType(JNIEnv*, jclass) {
    return SupportMenu::getStoreType();
}

// Lookups that must fail quietly (returns how many were wrongly found), then
// calls with arguments that do not fit the signature, which must not reach Java.
JNIEXPORT jint JNICALL Java_com_korvanta_kvutil_NativeTestHooks_callMissing(JNIEnv*, jclass) {
    int found = 0;
    found += kvbridge::callVoid("com/korvanta/kvutil/NoSuchClass", "showAds", "()V");
    found += kvbridge::callVoid("com/korvanta/kvutil/KvAds", "noSuchMethod", "()V");
    found += kvbridge::callVoid("com/korvanta/kvutil/KvAds", "showAds", "(I)V");
    found += kvbridge::callVoid("com/korvanta/kvutil/KvAds", "showAds", "not a signature");
    found += kvbridge::callInt("com/korvanta/kvutil/NoSuchClass", "getBuildType", "()I", 0) != 0;
    // Found, but given the wrong kinds of argument: refused before the call.
    kvbridge::callVoid("com/korvanta/kvutil/KvGoogleAnalytics", "setCustomMetric", "(II)V",
                       {engine::BridgeArg::string("x"), engine::BridgeArg::integer(1)});
    kvbridge::callVoid("com/korvanta/kvutil/KvGoogleAnalytics", "setCustomMetric", "(II)V",
                       {engine::BridgeArg::integer(1)});
    return found;
}

JNIEXPORT jint JNICALL Java_com_korvanta_kvutil_NativeTestHooks_vmLookups(JNIEnv*, jclass) {
    return static_cast<jint>(JniBridgeBackend::getInstance()->getVmLookupCount());
}

}  // extern "C"
