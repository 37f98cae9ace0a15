// Several reporting threads against the main thread's per-frame delivery.
// Built from the queue's own sources only, so that it also runs quickly in
// the thread-sanitised build (scripts/run-tsan-tests).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Scheduler.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationCenterListener.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationQueue.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/ObjectWrapper.h"
#include "libs/kvutil/kvuitil.pb.h"

// The center's launch step starts delivery on the scene director, which this
// program leaves out; the test starts delivery on its own scheduler instead.
void KvNotificationCenter::onLaunch() {}

namespace {

const int kReportingThreads = 6;
const int kReportsPerThread = 400;
const int kFirstThreadType = 5000;
const float kFrame = 1.f / 60.f;

using TextWrapper = ObjectWrapper<std::string*>;
using ResultWrapper = ObjectWrapper<kvutil::FBRequestResult*>;

/// Per reporting thread, the sequence numbers in the order they arrived.
class SequenceListener : public KvNotificationCenterListener {
public:
    void onNotification(const KvNotificationEvent& event) override {
        int thread = -1;
        int sequence = -1;
        if (event.type >= kFirstThreadType && event.type < kFirstThreadType + kReportingThreads) {
            thread = event.type - kFirstThreadType;
            sequence = event.value;
            // Every third report carries a text payload naming it.
            if (auto* text = dynamic_cast<TextWrapper*>(event.getData()))
                if (*text->getValue() != std::to_string(sequence)) ++mismatches;
        } else if (event.type == kNotificationFacebook && event.value == kFacebookRequestSent) {
            auto* result = dynamic_cast<ResultWrapper*>(event.getData());
            if (!result || result->getValue()->user_size() != 1) {
                ++mismatches;
                return;
            }
            thread = std::stoi(result->getValue()->user(0));
            sequence = result->getValue()->tag();
        } else {
            return;
        }
        arrived[static_cast<size_t>(thread)].push_back(sequence);
    }
    std::vector<std::vector<int>> arrived = std::vector<std::vector<int>>(kReportingThreads);
    int mismatches = 0;
};

void report(int thread) {
    for (int i = 0; i < kReportsPerThread; ++i) {
        switch (i % 3) {
            case 0:
                KvNotificationCenter::sharedCenter()->addNotificationToQueue(
                    KvNotificationEvent(kFirstThreadType + thread, i));
                break;
            case 1: {
                // Built, filled and handed over here; only the main thread
                // touches it after the hand-over.
                KvNotificationEvent event(kFirstThreadType + thread, i);
                event.adoptData(new TextWrapper(new std::string(std::to_string(i))));
                KvNotificationQueue::sharedQueue()->addNotificationToQueue(std::move(event));
                break;
            }
            default: {
                kvutil::FBRequestResult result;
                result.add_user(std::to_string(thread));
                result.set_tag(i);
                std::string bytes = result.SerializeAsString();
                KvFacebook::reportEventWithData(kFacebookRequestSent, bytes.data(),
                                                static_cast<int>(bytes.size()));
                break;
            }
        }
    }
}

TEST(QueueThreadsTest, EveryEventArrivesOnceInEachThreadsOrder) {
    // The threads start before delivery does, as reports may come before the
    // application has started.
    std::atomic<int> running{kReportingThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kReportingThreads; ++t)
        threads.emplace_back([t, &running] {
            report(t);
            --running;
        });

    engine::Scheduler scheduler;
    SequenceListener listener;
    KvNotificationCenter::sharedCenter()->addListener(&listener);
    KvNotificationQueue::sharedQueue()->startDelivery(&scheduler);
    while (running > 0) scheduler.update(kFrame);
    for (std::thread& thread : threads) thread.join();
    scheduler.update(kFrame);

    EXPECT_EQ(listener.mismatches, 0);
    for (int t = 0; t < kReportingThreads; ++t) {
        const std::vector<int>& got = listener.arrived[static_cast<size_t>(t)];
        ASSERT_EQ(got.size(), static_cast<size_t>(kReportsPerThread)) << "thread " << t;
        for (int i = 0; i < kReportsPerThread; ++i)
            ASSERT_EQ(got[static_cast<size_t>(i)], i) << "thread " << t;
    }
    EXPECT_EQ(KvNotificationQueue::sharedQueue()->pendingCount(), 0u);
    KvNotificationCenter::sharedCenter()->removeListener(&listener);
}

}  // namespace
