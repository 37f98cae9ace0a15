#pragma once

#include <string>

namespace engine {
class Ref;
}

/// Facebook of the application layer ("com/korvanta/kvutil/KvFacebook"):
/// wall posts, app requests, reading the player's requests, and the way back
/// for their results.
///
/// Outgoing calls are made on the main thread and are silent no-ops when the
/// methods are missing. `reportEvent` and `reportEventWithData` may be called
/// from any thread: they only queue an event of type 23 (kNotificationFacebook)
/// for the next frame. Created on first use (from any thread), never destroyed.
class KvFacebook {
public:
    static KvFacebook* sharedFacebook();

    /// Logs "on facebook event %d" and queues an event of type 23 with value
    /// `code`; the event takes its own reference to `data` (may be nullptr).
    /// Main thread for a payload; a reporting thread passes its payload with
    /// `reportEventAdopting`, which adds no reference.
    virtual void reportEvent(int code, engine::Ref* data);
    /// Passes five strings to "PublishToWall", in order.
    virtual void postToWall(const std::string& a, const std::string& b, const std::string& c,
                            const std::string& d, const std::string& e);
    /// Sends an app request: message text, data string, recipient ids joined
    /// with "," (may be empty) and a tag that comes back in the result.
    virtual void sendRequest(const std::string& message, const std::string& data,
                             const std::string& to, int tag);
    /// Asks for the player's app requests; they come back as event 23 / 4.
    virtual void readNotifications();

    /// Like `reportEvent`, but takes over the caller's one reference to `data`
    /// instead of adding one, so the reporting thread never touches the count
    /// after the event is queued.
    void reportEventAdopting(int code, engine::Ref* data);

    /// The payload path of the application layer's reportEventWithData, once
    /// the array is known to be non-null: `length` bytes of a serialised
    /// record (code 4: FBNotificationsList, code 3: FBRequestResult; other
    /// codes and an empty array carry no data). Any thread.
    static void reportEventWithData(int code, const void* bytes, int length);

protected:
    KvFacebook() = default;
    virtual ~KvFacebook() = default;
};
