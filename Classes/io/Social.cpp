/*
 * Keeps an inbox of Facebook requests from friends and answers them. The poll only asks the bridge
 * for requests; the result arrives later as an event, which onNotification passes to
 * onNotificationsRead, where new requests become stored messages. Sending is split the same way:
 * sendHelp only sends, and onRequestSend deactivates the answered messages once the result names
 * the users. Changes to record_ are saved before the delegates are told. knownIds_ holds the ids
 * stored in record_, so both must grow together.
 */
#include "Classes/io/Social.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

#include "Classes/io/Analitics.h"
#include "Classes/io/RecordFile.h"
#include "Classes/io/SocialDelegate.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationType.h"

namespace {
const char* const kPollKey = "Social::pollNotifications";
const char* const kRecipientSeparator = ",";
const char* const kNoRecipients = "";

Social* sharedInstance = nullptr;
}  // namespace

// The separator goes in front of each element but the first, so "a" and "b" with "," give "a,b",
// and a single element comes back unchanged.
std::string join(const std::vector<std::string>& elements, const std::string& separator) {
    std::string joined;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i) joined += separator;
        joined += elements[i];
    }
    return joined;
}

Social* Social::sharedSocial() {
    if (!sharedInstance) {
        // Assigned before init() runs, so a nested call during init() gets this same object
        // instead of building a second one.
        sharedInstance = new Social();
        sharedInstance->init();
    }
    return sharedInstance;
}

void Social::resetSharedSocialForTesting() {
    if (!sharedInstance) return;
    Social* old = sharedInstance;
    sharedInstance = nullptr;
    old->release();
}

Social::Social() : record_(new dao::SocialDao()) {}

// The notification center and the scheduler were both given this object, so it leaves them before
// record_ is deleted; a later event or poll would otherwise reach freed memory. Without a
// completed init() scheduled_ is false and the scheduler is not touched.
Social::~Social() {
    KvNotificationCenter::sharedCenter()->removeListener(this);
    if (scheduled_) engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    delete record_;
}

bool Social::init() {
    // A missing file is a first start: the inbox starts empty.
    parseFromFile(kFileName, *record_);
    // Must come before the first read is merged: with an empty set, requests stored in an earlier
    // run would be added again.
    for (const dao::SocialMessage& message : record_->message()) knownIds_.insert(message.notificationid());
    KvNotificationCenter::sharedCenter()->addListener(this);
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { pollNotifications(dt); }, this, kPollIntervalSeconds, false, kPollKey);
    scheduled_ = true;
    return true;
}

// A payload of an unexpected type makes the dynamic_cast yield null, which both handlers answer by
// returning at once.
void Social::onNotification(const KvNotificationEvent& event) {
    if (event.type != kNotificationFacebook) return;
    if (event.value == kFacebookNotificationsRead)
        onNotificationsRead(dynamic_cast<ObjectWrapper<kvutil::FBNotificationsList*>*>(event.getData()));
    else if (event.value == kFacebookRequestSent)
        onRequestSend(dynamic_cast<ObjectWrapper<kvutil::FBRequestResult*>*>(event.getData()));
}

void Social::readNotifications() { KvFacebook::sharedFacebook()->readNotifications(); }

void Social::addDelegate(SocialDelegate* delegate) {
    if (!delegate) return;
    if (std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end())
        delegates_.push_back(delegate);
}

void Social::removeDelegate(SocialDelegate* delegate) {
    auto it = std::find(delegates_.begin(), delegates_.end(), delegate);
    if (it != delegates_.end()) delegates_.erase(it);
}

// Walks the inbox in stored order, so the first active message of a sender wins: asks from A, B
// and A again give the first A and B. The pointers lead into record_, so changing a message
// through them changes the inbox.
void Social::fillVectorWithActiveMessagesOfType(std::vector<dao::SocialMessage*>& out, int type) {
    out.clear();
    std::unordered_set<std::string> senders;
    for (dao::SocialMessage& message : *record_->mutable_message()) {
        if (message.type() != type || !message.isactive()) continue;
        // One message per friend; a gift without a sender id cannot be
        // matched to a friend and counts on its own.
        if (message.senderid().empty() || senders.insert(message.senderid()).second) out.push_back(&message);
    }
}

// Covers the duplicates that fillVectorWithActiveMessagesOfType leaves out: if A asked twice and
// only the first message is given, the second is deactivated too and does not turn up in the next
// fill. The type is part of the key, so a gift from A stays active when A's request for help is
// answered.
void Social::makeMessagesInactive(const std::vector<dao::SocialMessage*>& messages) {
    // One pass over the inbox, whatever the number of messages given.
    std::set<std::pair<std::string, int>> answered;
    for (dao::SocialMessage* given : messages) {
        if (!given) continue;
        // A message without a sender answers only itself.
        if (!given->senderid().empty()) answered.emplace(given->senderid(), given->type());
        given->set_isactive(false);
    }
    for (dao::SocialMessage& stored : *record_->mutable_message())
        if (answered.count({stored.senderid(), stored.type()})) stored.set_isactive(false);
    save();
    notifyDelegatesOnMessageChanged();
}

void Social::askFriendsForHelpWithItem() {
    KvFacebook::sharedFacebook()->sendRequest(kAskHelpText, kAskHelpData, kNoRecipients, kTagAskHelp);
}

// Leaves the messages active; they are deactivated in onRequestSend when the result with
// kTagSendHelp arrives, so a request that brings no result leaves the friends still asking.
void Social::sendHelp() {
    std::vector<dao::SocialMessage*> asking;
    fillVectorWithActiveMessagesOfType(asking, kMessageAskHelp);
    std::vector<std::string> recipients;
    for (const dao::SocialMessage* message : asking) recipients.push_back(message->senderid());
    KvFacebook::sharedFacebook()->sendRequest(kSendHelpText, kSendHelpData,
                                              join(recipients, kRecipientSeparator), kTagSendHelp);
}

void Social::pollNotifications(float) {
    engine::log("updating Social");
    readNotifications();
}

bool Social::save() { return serializeToFile(kFileName, *record_); }

void Social::onRequestSend(ObjectWrapper<kvutil::FBRequestResult*>* wrapper) {
    if (!wrapper || !wrapper->getValue()) return;
    const kvutil::FBRequestResult& result = *wrapper->getValue();
    // Asking for help changes nothing in the inbox; only the number of users is reported.
    if (result.tag() == kTagAskHelp) {
        Analitics::sharedAnalitics()->onAskedFriendsForHelp(result.user_size());
    } else if (result.tag() == kTagSendHelp) {
        Analitics::sharedAnalitics()->onGivenHelp(result.user_size());
        const std::unordered_set<std::string> users(result.user().begin(), result.user().end());
        bool changed = false;
        // Goes by the users in the result, not by those sendHelp addressed: if A and B asked and
        // the result names only A, B's message stays active.
        for (dao::SocialMessage& stored : *record_->mutable_message()) {
            if (stored.isactive() && stored.type() == kMessageAskHelp && users.count(stored.senderid())) {
                stored.set_isactive(false);
                changed = true;
            }
        }
        if (changed) save();
        notifyDelegatesOnMessageChanged();
    }
}

void Social::notifyDelegatesOnMessageChanged() {
    // By index: a delegate may leave while it is told.
    for (size_t i = 0; i < delegates_.size(); ++i) delegates_[i]->onMessagesChanged();
}

// Filters come first and the id is remembered last, so a skipped request never enters knownIds_
// and is examined again at the next read.
void Social::onNotificationsRead(ObjectWrapper<kvutil::FBNotificationsList*>* wrapper) {
    if (!wrapper || !wrapper->getValue()) return;
    const kvutil::FBNotificationsList& list = *wrapper->getValue();
    int known = 0;
    int added = 0;
    for (const kvutil::FBNotification& request : list.notifications()) {
        engine::log("Notification: %s->%s", request.id().c_str(), request.message().c_str());
        if (!request.has_data() || request.data().empty()) continue;
        int type;
        if (request.data() == kAskHelpData)
            type = kMessageAskHelp;
        else if (request.data() == kSendHelpData)
            type = kMessageGift;
        else
            continue;
        // Without its id a request could not be remembered, and would be
        // added again at every read. A request for help without its sender
        // could not be answered; a gift without one is still a gift.
        if (request.id().empty()) {
            engine::log("Notification skipped: no request id");
            continue;
        }
        if (type == kMessageAskHelp && request.from().id().empty()) {
            engine::log("Notification skipped: a request for help without its sender");
            continue;
        }
        // Keyed: a long inbox read every minute must not cost its square.
        if (!knownIds_.insert(request.id()).second) {
            // Answered messages stay in record_ and keep their ids known, so a request that the
            // bridge still lists is not revived as active.
            ++known;
            continue;
        }
        ++added;
        dao::SocialMessage* message = record_->add_message();
        message->set_isactive(true);
        message->set_notificationid(request.id());
        message->set_senderid(request.from().id());
        message->set_sendername(request.from().name());
        message->set_type(type);
    }
    // The inbox is written only when a request was added.
    if (added > 0) save();
    // Skipped requests count as not known: 5 listed, 4 known and 1 skipped leave 1, so the
    // delegates are told although nothing was stored. With all 5 known the result is 0 and they
    // are not.
    if (list.notifications_size() - known > 0) notifyDelegatesOnMessageChanged();
}
