/*
 * Carries calls out to the application layer and brings their results back. Outgoing methods go
 * through `kvbridge::callVoid` and do not wait for an answer. Results arrive as a code with
 * optional bytes, are parsed into a wrapper and put on the notification queue as an event.
 * Ownership of the payload passes along that path by adoption, without extra reference counting.
 */
#include "libs/kvutil/KvFacebook.h"

#include <utility>

#include "engine/base/Log.h"
#include "libs/kvutil/KvBridgeCall.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationQueue.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/ObjectWrapper.h"
#include "libs/kvutil/kvuitil.pb.h"

using engine::BridgeArg;

KvFacebook* KvFacebook::sharedFacebook() {
    // Initialisation of a local static is thread-safe in C++, so simultaneous first calls from
    // several threads still create one object.
    static KvFacebook* facebook = new KvFacebook();
    return facebook;
}

void KvFacebook::reportEvent(int code, engine::Ref* data) {
    // Adds the reference that `reportEventAdopting` takes over, so the caller keeps its own and
    // must still release it.
    if (data) data->retain();
    reportEventAdopting(code, data);
}

void KvFacebook::reportEventAdopting(int code, engine::Ref* data) {
    engine::log("on facebook event %d", code);
    KvNotificationEvent event(kNotificationFacebook, code);
    // Takes the reference over without adding one; a caller of this method must not release `data`
    // afterwards.
    event.adoptData(data);
    // Moved in: the reporting thread makes no count change once it is queued.
    KvNotificationQueue::sharedQueue()->addNotificationToQueue(std::move(event));
}

void KvFacebook::reportEventWithData(int code, const void* bytes, int length) {
    engine::Ref* wrapper = nullptr;
    // The code picks the record type to parse. With any other code, or without bytes, the event is
    // still queued, but with a null payload, so receivers must check for that.
    if (bytes && length > 0) {
        if (code == kFacebookNotificationsRead)
            wrapper = newObjectWrapperFromData<kvutil::FBNotificationsList>(bytes, length);
        else if (code == kFacebookRequestSent)
            wrapper = newObjectWrapperFromData<kvutil::FBRequestResult>(bytes, length);
    }
    // The wrapper's one reference goes to the queued event, which then holds
    // the only one; the record dies with it after delivery, on the main thread.
    sharedFacebook()->reportEventAdopting(code, wrapper);
}

void KvFacebook::postToWall(const std::string& a, const std::string& b, const std::string& c,
                            const std::string& d, const std::string& e) {
    kvbridge::callVoid(
        kvbridge::kFacebookClass, "PublishToWall",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {BridgeArg::string(a), BridgeArg::string(b), BridgeArg::string(c), BridgeArg::string(d),
         BridgeArg::string(e)});
}

void KvFacebook::sendRequest(const std::string& message, const std::string& data,
                             const std::string& to, int tag) {
    engine::log("sendRequest('%s','%s')", message.c_str(), data.c_str());
    // The signature lists three strings and an int (I) with no result (V); the argument list has
    // to keep the same order.
    kvbridge::callVoid(kvbridge::kFacebookClass, "nativeSendRequest",
                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                       {BridgeArg::string(message), BridgeArg::string(data), BridgeArg::string(to),
                        BridgeArg::integer(tag)});
}

void KvFacebook::readNotifications() {
    // Only starts the read; the list comes back later through `reportEventWithData`.
    kvbridge::callVoid(kvbridge::kFacebookClass, "nativeReadNotifications", "()V");
}
