/*
 * Checks how events travel from a report to the listeners, and who owns their payloads on the way.
 * Queued events wait for the next director frame, while addNotification() calls the listeners at
 * once. The fixture registers a recorder on the shared center and runs a frame to empty the queue
 * before each test. Payload counts its living instances, so a test can tell when the last
 * reference to a wrapper is gone. The last test needs neither center nor queue and follows
 * reference counts through copies, assignments and a move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/EventRecorder.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationQueue.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/ObjectWrapper.h"

using skykick::test::EventRecorder;

namespace {

// The flood test measures time in these steps: 30 frames are half a second.
const float kFrame = 1.f / 60.f;

/// Counts how many payloads are alive, to see who drops the last reference.
struct Payload {
    // Shared by all tests in this program, so each test that makes payloads must bring it back to
    // 0.
    static int alive;
    // Only this constructor raises the count. Payloads are therefore passed by pointer; an
    // implicit copy would lower the count at its end without having raised it.
    explicit Payload(std::string text) : text(std::move(text)) { ++alive; }
    ~Payload() { --alive; }
    std::string text;
};
int Payload::alive = 0;
using PayloadWrapper = ObjectWrapper<Payload*>;

/// A listener that runs a step of the test when it is called.
class ScriptedListener : public KvNotificationCenterListener {
public:
    // May stay empty; the listener then just counts its calls.
    std::function<void(const KvNotificationEvent&)> onEvent;
    int calls = 0;
    void onNotification(const KvNotificationEvent& event) override {
        // Counted before the step runs, so a step that unregisters the listener still leaves its
        // own call in the count.
        ++calls;
        if (onEvent) onEvent(event);
    }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KvNotificationCenter::sharedCenter()->onLaunch(); }

    void SetUp() override {
        center = KvNotificationCenter::sharedCenter();
        center->addListener(&recorder);
        frame();  // nothing left over from an earlier test
        recorder.events.clear();
    }
    // One test has already removed the recorder by the time this runs, so it relies on removal of
    // an unregistered listener doing nothing.
    void TearDown() override { center->removeListener(&recorder); }

    static void frame() { engine::Director::getInstance()->mainLoop(kFrame); }

    KvNotificationCenter* center = nullptr;
    EventRecorder recorder;
};

TEST_F(NotificationCenterTest, ReportsBetweenFramesArriveTogetherInReportOrder) {
    center->addNotificationToQueue(KvNotificationEvent(kNotificationAppRated, 5));
    center->addNotificationToQueue(KvNotificationEvent(kNotificationPageLiked, 6));
    EXPECT_TRUE(recorder.events.empty()) << "queued events wait for a frame";

    frame();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].type, kNotificationAppRated);
    EXPECT_EQ(recorder.events[0].value, 5);
    EXPECT_EQ(recorder.events[1].type, kNotificationPageLiked);
    frame();
    EXPECT_EQ(recorder.events.size(), 2u) << "each event is delivered once";
}

TEST_F(NotificationCenterTest, EventPostedDuringDeliveryWaitsForTheNextFrame) {
    ScriptedListener poster;
    // The type check keeps the poster from answering its own event; without it, every delivery
    // would queue another one.
    poster.onEvent = [&](const KvNotificationEvent& event) {
        if (event.type == kNotificationFacebook)
            center->addNotificationToQueue(
                KvNotificationEvent(kNotificationFriendsNotifiedPrize, 2000));
    };
    center->addListener(&poster);
    center->addNotificationToQueue(KvNotificationEvent(kNotificationFacebook, kFacebookRequestSent));

    frame();
    // One event here shows that the frame did not go on to deliver what was queued while it was
    // running.
    ASSERT_EQ(recorder.events.size(), 1u);
    frame();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1].type, kNotificationFriendsNotifiedPrize);
    EXPECT_EQ(recorder.events[1].value, 2000);
    // The poster is a local object, so it has to leave the center before it goes out of scope.
    center->removeListener(&poster);
}

// The event is queued while the recorder is still registered. Listeners are looked up at delivery,
// not when the report is made, so it gets nothing.
TEST_F(NotificationCenterTest, ListenerRemovedBeforeTheFrameGetsNothing) {
    center->addNotificationToQueue(KvNotificationEvent(kNotificationAppRated, 0));
    center->removeListener(&recorder);
    frame();
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(NotificationCenterTest, AddingTwiceAndRemovingOnceLeavesItUnregistered) {
    ScriptedListener listener;
    center->addListener(&listener);
    center->addListener(&listener);
    // Direct delivery: the call count is right without a frame.
    center->addNotification(KvNotificationEvent(1, 1));
    EXPECT_EQ(listener.calls, 1) << "registered once";
    center->removeListener(&listener);
    EXPECT_FALSE(center->hasListener(&listener));
    center->removeListener(&listener);  // not registered: nothing happens
    center->addNotification(KvNotificationEvent(1, 1));
    EXPECT_EQ(listener.calls, 1);
}

// The recorder is registered first, in SetUp(), followed by leaving, after and adder. When leaving
// removes itself in the middle of the round, after is next in line, and a plain walk by index
// would step over it.
TEST_F(NotificationCenterTest, ListenerThatLeavesDuringDeliveryDoesNotMakeOthersMissIt) {
    // The dialogs layer may leave the center while it handles a prize event.
    ScriptedListener leaving, after;
    leaving.onEvent = [&](const KvNotificationEvent&) { center->removeListener(&leaving); };
    ScriptedListener joining;
    ScriptedListener adder;
    // Runs while the center is going through its listeners, so the list grows during the walk and
    // joining is still reached in the same round.
    adder.onEvent = [&](const KvNotificationEvent&) { center->addListener(&joining); };
    center->addListener(&leaving);
    center->addListener(&after);
    center->addListener(&adder);

    center->addNotification(KvNotificationEvent(kNotificationLikePrize, 1000));
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(joining.calls, 1) << "a listener added during delivery gets the event too";
    EXPECT_EQ(recorder.events.size(), 1u);
    center->removeListener(&after);
    center->removeListener(&adder);
    center->removeListener(&joining);
}

// Follows one payload through its owners: the local event, the queue's copy, then the recorder's
// copy. Clearing the recorder drops the last reference, which deletes the wrapper and its Payload.
TEST_F(NotificationCenterTest, QueuedPayloadDiesAfterItsFrame) {
    auto* wrapper = new PayloadWrapper(new Payload("gift"));
    {
        KvNotificationEvent event(kNotificationFacebook, 9);
        event.adoptData(wrapper);  // the event now holds the only reference
        // The event is passed without a move, so the local one keeps its reference until the block
        // ends. After that the queue alone keeps the payload alive.
        center->addNotificationToQueue(event);
    }
    EXPECT_EQ(Payload::alive, 1);
    frame();
    ASSERT_EQ(recorder.events.size(), 1u);
    auto* delivered = dynamic_cast<PayloadWrapper*>(recorder.events[0].getData());
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->getValue()->text, "gift");
    recorder.events.clear();
    EXPECT_EQ(Payload::alive, 0);
}

// A peer that floods the queue: it stays bounded, what fits is delivered in
// order, every dropped payload is freed, and the drops are logged at the
// first frame and then once a second, not once per report.
TEST_F(NotificationCenterTest, FloodIsBoundedAndDropsAreLoggedOnceASecond) {
    std::vector<std::string> logged;
    // The sink writes to the local vector through a reference, so it must be reset before the test
    // returns.
    engine::setLogSink([&](const std::string& line) {
        if (line.find("dropped") != std::string::npos) logged.push_back(line);
    });
    const size_t bound = KvNotificationQueue::kMaxPending;
    auto flood = [&](size_t reports) {
        for (size_t i = 0; i < reports; ++i) {
            KvNotificationEvent event(kNotificationAppRated, static_cast<int>(i));
            auto* wrapper = new PayloadWrapper(new Payload("x"));
            // setData() adds a reference to the one from new; the release() that follows gives
            // that first one up and leaves the event as sole owner. A dropped event therefore
            // frees its payload.
            event.setData(wrapper);
            wrapper->release();
            KvNotificationQueue::sharedQueue()->addNotificationToQueue(std::move(event));
        }
    };
    // The value is the report's index, so the checks below can tell what was dropped. The values
    // from 0 to bound - 1 survive, which means that the newest 500 are turned away and not the
    // oldest.
    flood(bound + 500);
    EXPECT_EQ(KvNotificationQueue::sharedQueue()->pendingCount(), bound);
    EXPECT_EQ(Payload::alive, static_cast<int>(bound)) << "the dropped payloads are gone at once";
    frame();
    ASSERT_EQ(recorder.events.size(), bound);
    EXPECT_EQ(recorder.events.front().getValue(), 0);
    EXPECT_EQ(recorder.events.back().getValue(), static_cast<int>(bound - 1));
    recorder.events.clear();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("500 reports dropped"), std::string::npos) << logged[0];
    // Half a second of floods: counted, not logged; after a second, one line.
    for (int f = 0; f < 30; ++f) {
        // Each round drops 10 reports. Thirty frames of 1/60 s come to half a second since the
        // first log line, too soon for another.
        flood(bound + 10);
        frame();
        recorder.events.clear();
    }
    EXPECT_EQ(logged.size(), 1u);
    // With the 30 frames before, this makes 61, just over one second since the first line. That is
    // enough for the second line and far too little for a third.
    for (int f = 0; f < 31; ++f) {
        flood(bound + 10);
        frame();
        recorder.events.clear();
    }
    EXPECT_EQ(logged.size(), 2u);
    // Lets go of references still waiting in the pool before the payloads are counted.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Payload::alive, 0);
    engine::setLogSink(nullptr);
}

// The test keeps its own reference to a and b from new, so a count is always one more than the
// number of events holding the object. Both objects outlive the block, and their counts can be
// read after the events are gone.
TEST(NotificationEventTest, CopiesAndAssignmentsShareThePayloadByReference) {
    auto* a = new PayloadWrapper(new Payload("a"));
    auto* b = new PayloadWrapper(new Payload("b"));
    {
        KvNotificationEvent first(23, 4);
        first.setData(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        first.setData(a);
        EXPECT_EQ(a->getReferenceCount(), 2u) << "the same object again changes nothing";

        KvNotificationEvent copy(first);
        EXPECT_EQ(copy.getData(), a);
        EXPECT_EQ(copy.type, 23);
        EXPECT_EQ(copy.value, 4);
        EXPECT_EQ(a->getReferenceCount(), 3u);

        KvNotificationEvent other(77, 2000);
        other.setData(b);
        // Assignment gives up the old payload and shares the new one: a falls from 3 to 2, and b
        // rises to 3, held by the test, other and copy.
        copy = other;
        EXPECT_EQ(copy.type, 77);
        EXPECT_EQ(copy.getData(), b);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(b->getReferenceCount(), 3u);

        KvNotificationEvent moved(std::move(copy));
        EXPECT_EQ(b->getReferenceCount(), 3u) << "a move hands the reference over";
        EXPECT_EQ(copy.getData(), nullptr);
        KvNotificationEvent& alias = other;
        other = alias;  // assigning an event to itself keeps its data
        EXPECT_EQ(other.getData(), b);
        EXPECT_EQ(b->getReferenceCount(), 3u);
    }
    // The events have returned what they took. The release() calls below drop the last references,
    // and each wrapper deletes its Payload.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(Payload::alive, 0);
}

}  // namespace
