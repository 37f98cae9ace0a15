#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "Classes/io/DaoRecords.h"
#include "engine/base/Ref.h"
#include "libs/kvutil/KvNotificationCenterListener.h"
#include "libs/kvutil/ObjectWrapper.h"
#include "libs/kvutil/kvuitil.pb.h"

class SocialDelegate;

/// Facebook gifting between friends: reads the player's app requests through
/// the Facebook bridge, keeps them as messages in "social.protobuf", hands
/// the active ones to the screens, sends requests for help and gifts, and
/// marks messages inactive once answered or credited.
///
/// A process-wide singleton registered with the notification center; the
/// answers of the application layer arrive as events of type 23. Polls for
/// new requests every 60 s on the main scheduler. Main thread only.
class Social : public KvNotificationCenterListener, public engine::Ref {
public:
    static constexpr const char* kFileName = "social.protobuf";
    /// Request data strings and the message types they become.
    static constexpr const char* kAskHelpData = "ask_help";
    static constexpr const char* kSendHelpData = "send_help";
    static constexpr int kMessageAskHelp = 0;
    static constexpr int kMessageGift = 1;
    /// Tags of the requests sent, returned in `FBRequestResult.tag`.
    static constexpr int kTagAskHelp = 0;
    static constexpr int kTagSendHelp = 1;
    static constexpr const char* kAskHelpText = "Help me unlock an item!";
    static constexpr const char* kSendHelpText = "Sending you a gift :)";
    /// Seconds between two reads of the player's requests.
    static constexpr float kPollIntervalSeconds = 60.f;

    static Social* sharedSocial();

    void onNotification(const KvNotificationEvent& event) override;
    ~Social() override;
    /// Loads the inbox, registers with the notification center and starts
    /// the poll.
    virtual bool init();
    /// Asks the Facebook bridge for the player's requests; the answer comes
    /// later as event 23 / 4.
    virtual void readNotifications();
    /// Appends unless already present; not owned.
    virtual void addDelegate(SocialDelegate* delegate);
    virtual void removeDelegate(SocialDelegate* delegate);
    /// Fills `out` with the active messages of `type`, one per sender (the
    /// earliest stored). The pointers stay valid while the service lives
    /// (messages are never removed).
    virtual void fillVectorWithActiveMessagesOfType(std::vector<dao::SocialMessage*>& out, int type);
    /// Deactivates each given message and every stored one with the same
    /// sender and type, then saves and tells the delegates.
    virtual void makeMessagesInactive(const std::vector<dao::SocialMessage*>& messages);
    /// Asks every friend for help (tag 0).
    virtual void askFriendsForHelpWithItem();
    /// Sends a gift to every friend who asked for help (tag 1).
    virtual void sendHelp();
    /// The 60 s poll: logs "updating Social" and reads the requests.
    virtual void pollNotifications(float dt);
    virtual bool save();
    /// A request the player sent went out (null: nothing happens).
    virtual void onRequestSend(ObjectWrapper<kvutil::FBRequestResult*>* wrapper);
    virtual void notifyDelegatesOnMessageChanged();
    /// Merges the requests read into the inbox (null: nothing happens).
    virtual void onNotificationsRead(ObjectWrapper<kvutil::FBNotificationsList*>* wrapper);

    const dao::SocialDao& getRecord() const { return *record_; }

    /// Test hook: forgets the shared instance (unscheduled and unregistered)
    /// so the next use loads the inbox again. Never called by the game.
    static void resetSharedSocialForTesting();

protected:
    Social();

private:
    std::vector<SocialDelegate*> delegates_;
    dao::SocialDao* record_ = nullptr;
    std::unordered_set<std::string> knownIds_;  // every stored notificationid
    bool scheduled_ = false;
};

/// The elements joined with `separator` between neighbours; "" when empty.
std::string join(const std::vector<std::string>& elements, const std::string& separator);
