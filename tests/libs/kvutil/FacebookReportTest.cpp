/*
 * Feeds serialized protobuf messages, missing data and random bytes to the Facebook reporting
 * calls and checks the events that reach a listener. A report is queued first; frame() then runs
 * the director's loop once, the shared notification center hands the event to the recorder, and
 * the test unwraps the payload with a dynamic_cast. The center is shared by the whole program, so
 * the fixture flushes old events before a test and unregisters its recorder afterwards. Checks on
 * arrival belong after frame().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "libs/kvutil/EventRecorder.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/ObjectWrapper.h"
#include "libs/kvutil/kvuitil.pb.h"

using skykick::test::EventRecorder;
using ListWrapper = ObjectWrapper<kvutil::FBNotificationsList*>;
using ResultWrapper = ObjectWrapper<kvutil::FBRequestResult*>;

namespace {

// The first entry carries a message and a sender name, the second neither, so decoding is tried on
// a full and on a sparse record.
std::string twoRequests() {
    kvutil::FBNotificationsList list;
    kvutil::FBNotification* ask = list.add_notifications();
    ask->set_id("req-1");
    ask->set_message("Help me unlock an item!");
    ask->set_data("ask_help");
    ask->mutable_from()->set_id("100");
    ask->mutable_from()->set_name("Ann");
    kvutil::FBNotification* gift = list.add_notifications();
    gift->set_id("req-2");
    gift->set_data("send_help");
    gift->mutable_from()->set_id("200");
    return list.SerializeAsString();
}

// The tag and the number of ids are checked again in SentRequestArrivesAsDecodedResult, so change
// both together.
std::string threeUsers() {
    kvutil::FBRequestResult result;
    result.add_user("100");
    result.add_user("200");
    result.add_user("300");
    result.set_tag(1);
    return result.SerializeAsString();
}

class FacebookReportTest : public ::testing::Test {
protected:
    // Runs once per suite. The parameterized suite below inherits it, so a full run calls
    // onLaunch() more than once on the same center.
    static void SetUpTestSuite() { KvNotificationCenter::sharedCenter()->onLaunch(); }
    // Events still queued by an earlier test are delivered to the recorder here and thrown away;
    // otherwise only() would count them.
    void SetUp() override {
        KvNotificationCenter::sharedCenter()->addListener(&recorder);
        frame();
        recorder.events.clear();
    }
    // The recorder dies with the fixture while the center lives on, so it must be unregistered
    // here.
    void TearDown() override { KvNotificationCenter::sharedCenter()->removeListener(&recorder); }
    static void frame() { engine::Director::getInstance()->mainLoop(1.f / 60.f); }

    // EXPECT_EQ lets the test go on after a wrong count, so an empty static event is returned when
    // nothing arrived. Otherwise the reference points into recorder.events and holds until that
    // vector changes.
    const KvNotificationEvent& only() {
        EXPECT_EQ(recorder.events.size(), 1u);
        static KvNotificationEvent none;
        return recorder.events.empty() ? none : recorder.events.back();
    }

    EventRecorder recorder;
};

TEST_F(FacebookReportTest, ReadRequestsArriveAsDecodedList) {
    std::string bytes = twoRequests();
    KvFacebook::reportEventWithData(kFacebookNotificationsRead, bytes.data(),
                                    static_cast<int>(bytes.size()));
    frame();
    const KvNotificationEvent& event = only();
    EXPECT_EQ(event.type, kNotificationFacebook);
    EXPECT_EQ(event.value, kFacebookNotificationsRead);
    // The cast gives null for a missing payload as well as for one of another type, so the check
    // must come before getValue() is used.
    auto* wrapper = dynamic_cast<ListWrapper*>(event.getData());
    ASSERT_NE(wrapper, nullptr);
    ASSERT_EQ(wrapper->getValue()->notifications_size(), 2);
    EXPECT_EQ(wrapper->getValue()->notifications(0).from().name(), "Ann");
    EXPECT_EQ(wrapper->getValue()->notifications(1).data(), "send_help");
}

TEST_F(FacebookReportTest, SentRequestArrivesAsDecodedResult) {
    std::string bytes = threeUsers();
    KvFacebook::reportEventWithData(kFacebookRequestSent, bytes.data(),
                                    static_cast<int>(bytes.size()));
    frame();
    auto* wrapper = dynamic_cast<ResultWrapper*>(only().getData());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->getValue()->tag(), 1);
    EXPECT_EQ(wrapper->getValue()->user_size(), 3);
    EXPECT_EQ(wrapper->getReferenceCount(), 1u) << "the event holds the only reference";
}

struct NoDataCase {
    const char* name;
    int code;
    bool withBytes;
};

class FacebookReportNoDataTest : public FacebookReportTest,
                                 public ::testing::WithParamInterface<NoDataCase> {};

TEST_P(FacebookReportNoDataTest, ReportsTheCodeWithoutPayload) {
    std::string bytes = twoRequests();
    const NoDataCase& c = GetParam();
    KvFacebook::reportEventWithData(c.code, c.withBytes ? bytes.data() : nullptr,
                                    c.withBytes ? static_cast<int>(bytes.size()) : 0);
    frame();
    const KvNotificationEvent& event = only();
    EXPECT_EQ(event.type, kNotificationFacebook);
    EXPECT_EQ(event.value, c.code);
    EXPECT_EQ(event.getData(), nullptr);
}

// The first two codes can carry a decoded message but get no bytes; the last two get valid list
// bytes under codes that have no payload. Both ways must end in null data. The name becomes part
// of the test's name, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Codes, FacebookReportNoDataTest,
    ::testing::Values(NoDataCase{"EmptyListArray", kFacebookNotificationsRead, false},
                      NoDataCase{"EmptyResultArray", kFacebookRequestSent, false},
                      NoDataCase{"UnknownCodeWithBytes", 7, true},
                      NoDataCase{"WallPostWithBytes", kFacebookWallPosted, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacebookReportTest, ReportWithoutDataQueuesTypeAndCode) {
    KvFacebook::sharedFacebook()->reportEvent(kFacebookWallPosted, nullptr);
    frame();
    EXPECT_EQ(only().value, kFacebookWallPosted);
    EXPECT_EQ(only().getData(), nullptr);
}

TEST_F(FacebookReportTest, GarbageAndTruncatedPayloadsStillReportTheirCode) {
    // A fixed seed gives the same payloads in every run, so a failure can be repeated.
    std::mt19937 random(20131105u);
    std::vector<std::string> payloads;
    for (int i = 0; i < 200; ++i) {
        // Lengths run from 0 to 79, which is why the check loop has to allow for empty payloads.
        std::string bytes(random() % 80, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        payloads.push_back(bytes);
    }
    std::string list = twoRequests();
    // Takes each proper prefix of a valid list, from one byte up to one byte short of the whole.
    for (size_t cut = 1; cut < list.size(); ++cut) payloads.push_back(list.substr(0, cut));

    for (const std::string& bytes : payloads)
        KvFacebook::reportEventWithData(kFacebookNotificationsRead, bytes.data(),
                                        static_cast<int>(bytes.size()));
    frame();
    // Delivery keeps report order, so event i belongs to payload i below. Equal counts also need
    // the whole batch to fit within the queue's bound.
    ASSERT_EQ(recorder.events.size(), payloads.size());
    size_t withPayload = 0;
    for (size_t i = 0; i < payloads.size(); ++i) {
        EXPECT_EQ(recorder.events[i].value, kFacebookNotificationsRead);
        auto* wrapper = dynamic_cast<ListWrapper*>(recorder.events[i].getData());
        if (payloads[i].empty()) continue;
        ASSERT_NE(wrapper, nullptr) << "bytes that do not parse still give a record";
        ASSERT_NE(wrapper->getValue(), nullptr);
        ++withPayload;
    }
    // Keeps the test from passing when the loop skipped every payload as empty.
    EXPECT_GT(withPayload, 0u);
}

}  // namespace
