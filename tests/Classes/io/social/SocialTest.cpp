/*
 * Drives the shared Social inbox with built Facebook events and checks what it stores, whom it
 * tells and what it sends. Most tests pass a list through read(), which hands onNotification() a
 * finished event, and then look at the record, the active messages or the delegate's counter.
 * Outgoing calls end in two bridge callbacks that fill sent and count reads. The inbox is also
 * kept in a file, so a test of loading has to reset the shared object and fetch it again. The last
 * part checks join() on its own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Classes/io/IoFixture.h"
#include "Classes/io/Social.h"
#include "Classes/io/SocialDelegate.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/ObjectWrapper.h"

namespace {

using ListWrapper = ObjectWrapper<kvutil::FBNotificationsList*>;
using ResultWrapper = ObjectWrapper<kvutil::FBRequestResult*>;

// Holds borrowed pointers, so the strings behind them must live until listOf() has copied them
// into the message list.
struct Request {
    const char* id;
    const char* senderId;
    const char* data;  // nullptr: not set
};

kvutil::FBNotificationsList listOf(const std::vector<Request>& requests) {
    kvutil::FBNotificationsList list;
    for (const Request& r : requests) {
        kvutil::FBNotification* n = list.add_notifications();
        n->set_id(r.id);
        n->set_message("text");
        n->mutable_from()->set_id(r.senderId);
        n->mutable_from()->set_name(std::string("Friend ") + r.senderId);
        // A null pointer leaves the field unset, while an empty string sets it to empty, so both
        // kinds of request can be built.
        if (r.data) n->set_data(r.data);
    }
    return list;
}

// Counts the calls, so a test can tell one notification for a whole batch from one per message.
class CountingDelegate : public SocialDelegate {
public:
    void onMessagesChanged() override { ++changes; }
    int changes = 0;
};

class SocialTest : public IoFixture {
protected:
    // The reset comes first so that sharedSocial() builds a new object inside this test's fixture,
    // not one left with an earlier inbox. The callbacks capture this and write into its members,
    // so they must not be called once the fixture object is gone.
    void SetUp() override {
        IoFixture::SetUp();
        Social::resetSharedSocialForTesting();
        engine::InProcessBridge::getInstance()->registerStaticMethod(
            "com/korvanta/kvutil/KvFacebook", "nativeSendRequest",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
            [this](const std::vector<engine::BridgeArg>& a) {
                // Joins the arguments as text, data, recipients and tag, for example "Help me
                // unlock an item!|ask_help||0" with an empty recipient list.
                sent.push_back(a[0].text + "|" + a[1].text + "|" + a[2].text + "|" +
                               std::to_string(a[3].value));
                return 0;
            });
        engine::InProcessBridge::getInstance()->registerStaticMethod(
            "com/korvanta/kvutil/KvFacebook", "nativeReadNotifications", "()V",
            [this](const std::vector<engine::BridgeArg>&) {
                ++reads;
                return 0;
            });
        social = Social::sharedSocial();
        social->addDelegate(&delegate);
    }
    // Social holds a pointer to the delegate member, so it is dropped while the fixture object
    // still exists and before the base class clears up.
    void TearDown() override {
        Social::resetSharedSocialForTesting();
        IoFixture::TearDown();
    }

    // Calls onNotification() directly, so the effect can be checked on the next line without
    // delivering a queue. The wrapper is handed to the event through adoptData() and is not
    // deleted here.
    void read(const std::vector<Request>& requests) {
        auto* wrapper = new ListWrapper(new kvutil::FBNotificationsList(listOf(requests)));
        KvNotificationEvent event(kNotificationFacebook, kFacebookNotificationsRead);
        event.adoptData(wrapper);
        social->onNotification(event);
    }

    // Plays the report that a request went out to these users. The tag tells Social whether a gift
    // or a plea for help was sent, which decides if messages are answered.
    void sentTo(const std::vector<std::string>& users, int tag) {
        auto* result = new kvutil::FBRequestResult();
        for (const std::string& u : users) result->add_user(u);
        result->set_tag(tag);
        KvNotificationEvent event(kNotificationFacebook, kFacebookRequestSent);
        event.adoptData(new ResultWrapper(result));
        social->onNotification(event);
    }

    // Returns what Social itself counts as active, which can be fewer entries than the record
    // holds: requests for help are listed once per sender. The vector gives pointers to messages,
    // which the tests pass back to makeMessagesInactive().
    std::vector<dao::SocialMessage*> active(int type) {
        std::vector<dao::SocialMessage*> out;
        social->fillVectorWithActiveMessagesOfType(out, type);
        return out;
    }

    Social* social = nullptr;
    CountingDelegate delegate;
    std::vector<std::string> sent;
    int reads = 0;
};

TEST_F(SocialTest, ReadingTheSameRequestTwiceStoresItOnce) {
    read({{"r1", "A", "ask_help"}});
    EXPECT_EQ(delegate.changes, 1);
    read({{"r1", "A", "ask_help"}});
    EXPECT_EQ(social->getRecord().message_size(), 1);
    EXPECT_EQ(delegate.changes, 1) << "nothing new: delegates are not told";

    read({{"r1", "A", "ask_help"}, {"r2", "B", "other"}});
    EXPECT_EQ(social->getRecord().message_size(), 1);
    EXPECT_EQ(delegate.changes, 2) << "requests skipped for their data count as new";

    const dao::SocialMessage& m = social->getRecord().message(0);
    EXPECT_EQ(m.notificationid(), "r1");
    EXPECT_EQ(m.senderid(), "A");
    EXPECT_EQ(m.sendername(), "Friend A");
    EXPECT_EQ(m.type(), Social::kMessageAskHelp);
    EXPECT_TRUE(m.isactive());
}

// The inbox is read every minute: a read that adds nothing leaves the file
// alone (every write replaces the file, so its inode tells), and a long list
// is merged by id, not by a search per request.
TEST_F(SocialTest, AReadThatAddsNothingDoesNotRewriteTheInbox) {
    // The id strings are all in place before the first pointer is taken. Filling both vectors in
    // one loop could move the strings when ids grows and leave dangling c_str() pointers in many.
    std::vector<std::string> ids;
    for (int i = 0; i < 10000; ++i) ids.push_back("r" + std::to_string(i));
    std::vector<Request> many;
    for (const std::string& id : ids) many.push_back({id.c_str(), "A", "send_help"});
    read(many);
    ASSERT_EQ(social->getRecord().message_size(), 10000);
    struct stat before {}, after {};
    ASSERT_EQ(::stat(dataPath("social.protobuf").c_str(), &before), 0);
    read(many);
    ASSERT_EQ(::stat(dataPath("social.protobuf").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "nothing new: not written";
    EXPECT_EQ(social->getRecord().message_size(), 10000);
    read({{"r-new", "B", "ask_help"}});
    ASSERT_EQ(::stat(dataPath("social.protobuf").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "one new request: written";
    // The same id twice in one list is one message.
    read({{"twice", "C", "ask_help"}, {"twice", "C", "ask_help"}});
    // 10000 from the long list, one for r-new and one for the doubled id make 10002.
    EXPECT_EQ(social->getRecord().message_size(), 10002);
}

TEST_F(SocialTest, OneGiftOutOfAMixedListIsStoredAndDelegatesAreTold) {
    // Just r3 carries data that Social knows. The unknown text and the empty string are passed
    // over without stopping the rest of the list.
    read({{"r1", "A", "something else"}, {"r2", "B", ""}, {"r3", "C", "send_help"}});
    ASSERT_EQ(social->getRecord().message_size(), 1);
    EXPECT_EQ(social->getRecord().message(0).type(), Social::kMessageGift);
    EXPECT_EQ(delegate.changes, 1);
}

TEST_F(SocialTest, AGiftWithoutItsSenderIdIsKeptButNoRequestWithoutItsOwnId) {
    // Kept: gifts that only lack the sender's id. Skipped: any request
    // without its own id (it could not be remembered) and a request for help
    // without its sender (it could not be answered).
    read({{"r1", "", "send_help"}, {"r2", "", "send_help"}, {"", "B", "send_help"},
          {"r4", "", "ask_help"}, {"r5", "E", "send_help"}});
    // r1, r2 and r5 remain of the five. The third request drops out for its empty id and r4
    // because it asks for help without naming a sender.
    ASSERT_EQ(social->getRecord().message_size(), 3);
    EXPECT_EQ(social->getRecord().message(0).notificationid(), "r1");
    EXPECT_EQ(social->getRecord().message(0).sendername(), "Friend ");
    EXPECT_EQ(delegate.changes, 1);
    read({{"r1", "", "send_help"}});
    EXPECT_EQ(social->getRecord().message_size(), 3) << "a sender-less gift is remembered by its id";

    // Each sender-less gift counts on its own, and crediting one leaves the other.
    std::vector<dao::SocialMessage*> gifts = active(Social::kMessageGift);
    // Gifts are not merged by sender: r1 and r2 share the empty sender id and still count as two,
    // with r5 as the third.
    ASSERT_EQ(gifts.size(), 3u);
    social->makeMessagesInactive({gifts[0]});
    gifts = active(Social::kMessageGift);
    ASSERT_EQ(gifts.size(), 2u);
    // With r1 credited, r2 moves to the front. Had the match gone by sender id, r2 would have
    // vanished along with it.
    EXPECT_EQ(gifts[0]->notificationid(), "r2");
}

TEST_F(SocialTest, AFriendAskingTwiceIsListedOnceAndAnsweredAtOnce) {
    read({{"r1", "A", "ask_help"}, {"r2", "A", "ask_help"}, {"r3", "B", "ask_help"}});
    ASSERT_EQ(social->getRecord().message_size(), 3);
    std::vector<dao::SocialMessage*> asking = active(Social::kMessageAskHelp);
    // Three stored requests give two entries, because r1 and r2 both come from A.
    ASSERT_EQ(asking.size(), 2u);
    EXPECT_EQ(asking[0]->notificationid(), "r1") << "the earliest stored message of a sender";

    // Just r1 is passed in, yet r2 goes inactive too, since it is a request for help from the same
    // sender. B's message at index 2 stays open.
    social->makeMessagesInactive({asking[0]});
    EXPECT_FALSE(social->getRecord().message(0).isactive());
    EXPECT_FALSE(social->getRecord().message(1).isactive());
    EXPECT_TRUE(social->getRecord().message(2).isactive());
    EXPECT_EQ(active(Social::kMessageAskHelp).size(), 1u);
}

TEST_F(SocialTest, SendingRequestsUsesTheFixedTextsDataAndTags) {
    // Sent with an empty inbox, so the recipient field stays empty. The second sendHelp() runs
    // after the read and names A and B: A's repeated request adds no second entry, and C sent a
    // gift instead of asking.
    social->sendHelp();
    read({{"r1", "A", "ask_help"}, {"r2", "B", "ask_help"}, {"r3", "A", "ask_help"},
          {"r4", "C", "send_help"}});
    social->sendHelp();
    social->askFriendsForHelpWithItem();
    EXPECT_EQ(sent, (std::vector<std::string>{"Sending you a gift :)|send_help||1",
                                              "Sending you a gift :)|send_help|A,B|1",
                                              "Help me unlock an item!|ask_help||0"}));
}

TEST_F(SocialTest, AGiftSentAnswersTheAskersOnlyWhileAskingForHelpAnswersNobody) {
    read({{"r1", "A", "ask_help"}, {"r2", "A", "send_help"}, {"r3", "B", "ask_help"},
          {"r4", "C", "ask_help"}});
    int before = delegate.changes;
    // The tag for asking comes first, while all three requests for help are still open. In the
    // other order this call would have just C's request left to prove that nothing changes.
    sentTo({"A", "B"}, Social::kTagAskHelp);
    EXPECT_EQ(active(Social::kMessageAskHelp).size(), 3u);
    EXPECT_EQ(delegate.changes, before);

    // The same users with the gift tag close the requests of A and B. Two messages change, but the
    // delegate is told once for the whole result.
    sentTo({"A", "B"}, Social::kTagSendHelp);
    std::vector<dao::SocialMessage*> asking = active(Social::kMessageAskHelp);
    ASSERT_EQ(asking.size(), 1u);
    EXPECT_EQ(asking[0]->senderid(), "C");
    EXPECT_EQ(active(Social::kMessageGift).size(), 1u) << "A's gift stays to be credited";
    EXPECT_EQ(delegate.changes, before + 1);

    // The change is on disk: a fresh service loads the same inbox.
    Social::resetSharedSocialForTesting();
    // The old pointer died with the reset and has to be replaced. The delegate was registered with
    // the old object and is not added to this one.
    social = Social::sharedSocial();
    ASSERT_EQ(social->getRecord().message_size(), 4);
    // Index 0 is A's answered request and index 1 is A's gift, so both states have survived saving
    // and loading.
    EXPECT_FALSE(social->getRecord().message(0).isactive());
    EXPECT_TRUE(social->getRecord().message(1).isactive());
}

TEST_F(SocialTest, PayloadsOfTheWrongKindOrNoneChangeNothing) {
    // The event announces a list of notifications but carries a request result, so the handler has
    // to check the payload's type before using it.
    KvNotificationEvent listWithResult(kNotificationFacebook, kFacebookNotificationsRead);
    listWithResult.adoptData(new ResultWrapper(new kvutil::FBRequestResult()));
    social->onNotification(listWithResult);
    social->onNotification(KvNotificationEvent(kNotificationFacebook, kFacebookNotificationsRead));
    social->onNotification(KvNotificationEvent(kNotificationFacebook, kFacebookRequestSent));
    // Here the payload is a valid list and the event code fits, but the notification type is a
    // different one, so the request must not be stored.
    KvNotificationEvent otherType(kNotificationAppRated, kFacebookNotificationsRead);
    otherType.adoptData(new ListWrapper(new kvutil::FBNotificationsList(listOf({{"r1", "A", "ask_help"}}))));
    social->onNotification(otherType);
    EXPECT_EQ(social->getRecord().message_size(), 0);
    EXPECT_EQ(delegate.changes, 0);
    // No file exists either, so ignored events do not cause an empty inbox to be written.
    EXPECT_FALSE(dataExists(Social::kFileName));
}

TEST_F(SocialTest, GarbagePayloadsThroughTheQueueNeverCorruptTheInbox) {
    read({{"r1", "A", "ask_help"}, {"r2", "B", "send_help"}});

    // The fixed seed gives the same payloads on each run, so a failure can be repeated.
    std::mt19937 random(42u);
    std::vector<std::string> payloads = {std::string()};
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 0 to 95 bytes.
        std::string bytes(random() % 96, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        payloads.push_back(bytes);
    }
    // A list whose only request lacks its id and sender, cut at every length.
    kvutil::FBNotificationsList partial = listOf({{"", "", "send_help"}});
    // Two serialized protobuf messages placed end to end parse as one, with their repeated fields
    // appended. The full string is therefore a valid list of two requests: r1, which is already
    // stored, and one without an id.
    std::string good = listOf({{"r1", "A", "ask_help"}}).SerializeAsString() + partial.SerializeAsString();
    // Running up to and including good.size() covers the empty prefix as well as the uncut string.
    for (size_t cut = 0; cut <= good.size(); ++cut) payloads.push_back(good.substr(0, cut));

    for (const std::string& bytes : payloads) {
        // The same bytes go in under both event codes, so the handling of lists and of request
        // results both meet data made for the other.
        KvFacebook::reportEventWithData(kFacebookNotificationsRead, bytes.data(), static_cast<int>(bytes.size()));
        KvFacebook::reportEventWithData(kFacebookRequestSent, bytes.data(), static_cast<int>(bytes.size()));
    }
    // The reports above are queued, so Social sees them here and the checks must come after this
    // call.
    deliverQueuedEvents();

    // Whatever parsed, the two real messages are unchanged and every stored
    // message can be told apart and answered.
    const dao::SocialDao& inbox = social->getRecord();
    // At least two, not exactly two: random bytes may happen to parse as a request worth storing.
    // New messages are appended, so the first two places stay fixed.
    ASSERT_GE(inbox.message_size(), 2);
    EXPECT_EQ(inbox.message(0).notificationid(), "r1");
    EXPECT_EQ(inbox.message(1).notificationid(), "r2");
    for (const dao::SocialMessage& m : inbox.message()) {
        EXPECT_FALSE(m.notificationid().empty());
        EXPECT_FALSE(m.senderid().empty());
    }
    dao::SocialDao onDisk;
    // Reads the file separately from the object in memory, so a change that was made but not saved
    // would show as a different count.
    ASSERT_TRUE(onDisk.ParseFromString(readData(Social::kFileName)));
    EXPECT_EQ(onDisk.message_size(), inbox.message_size());
}

TEST_F(SocialTest, DamagedInboxFileStartsEmpty) {
    Social::resetSharedSocialForTesting();
    // The file has to be in place before sharedSocial() loads it. SetUp() has already created one
    // object, hence the reset before this line.
    writeData(Social::kFileName, std::string("\x0a\xff\xff\xff\x0f garbage", 12));
    social = Social::sharedSocial();
    EXPECT_EQ(social->getRecord().message_size(), 0);
    // A failed load must leave a usable inbox, so a normal read still has to store its request.
    read({{"r1", "A", "ask_help"}});
    EXPECT_EQ(social->getRecord().message_size(), 1);
}

TEST_F(SocialTest, PollsForRequestsEveryMinute) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The interval is passed in two halves: nothing may be read after the first, and the second
    // completes the minute and triggers exactly one read.
    scheduler->update(Social::kPollIntervalSeconds / 2);
    EXPECT_EQ(reads, 0);
    scheduler->update(Social::kPollIntervalSeconds / 2);
    EXPECT_EQ(reads, 1);
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "updating Social"), logLines.end());
}

TEST_F(SocialTest, DelegatesAreKeptOnceAndCanLeave) {
    CountingDelegate other;
    social->addDelegate(&other);
    // The second registration must not add another entry, or the next notification would raise the
    // count to 2.
    social->addDelegate(&other);
    social->notifyDelegatesOnMessageChanged();
    EXPECT_EQ(other.changes, 1);
    // The delegate is a local variable, so it has to leave before the test returns; Social would
    // otherwise keep a dangling pointer. Removing it a second time must do no harm.
    social->removeDelegate(&other);
    social->removeDelegate(&other);
    social->notifyDelegatesOnMessageChanged();
    EXPECT_EQ(other.changes, 1);
    // The fixture's own delegate stayed registered and heard both notifications.
    EXPECT_EQ(delegate.changes, 2);
}

struct JoinCase {
    std::vector<std::string> elements;
    std::string joined;
};

class JoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, PutsTheSeparatorBetweenNeighbours) {
    EXPECT_EQ(join(GetParam().elements, ","), GetParam().joined);
}

// A list of n elements gets n - 1 separators, and none when it is empty. Empty elements are not
// skipped, so two of them still give one comma.
INSTANTIATE_TEST_SUITE_P(Lists, JoinTest,
                         ::testing::Values(JoinCase{{}, ""}, JoinCase{{"100"}, "100"},
                                           JoinCase{{"100", "200", "300"}, "100,200,300"},
                                           JoinCase{{"", ""}, ","}));

}  // namespace
