#pragma once

#include <string>
#include <vector>

#include "libs/kvutil/KvNotificationCenterListener.h"
#include "libs/kvutil/KvNotificationEvent.h"

namespace skykick::test {

/// A listener that keeps a copy of every event it receives.
class EventRecorder : public KvNotificationCenterListener {
public:
    void onNotification(const KvNotificationEvent& event) override { events.push_back(event); }
    std::vector<KvNotificationEvent> events;
};

}  // namespace skykick::test
