#pragma once

#include <cstddef>
#include <vector>

class KvNotificationEvent;
class KvNotificationCenterListener;

/// Delivers events to the registered listeners, in registration order.
///
/// The listener list is used on the main thread only; listeners are not
/// owned. `addNotificationToQueue` may be called from any thread. Created on
/// first use, never destroyed.
class KvNotificationCenter {
public:
    static KvNotificationCenter* sharedCenter();

    /// Creates the notification queue and starts its per-frame delivery on the
    /// main scheduler. Main thread, at application start.
    virtual void onLaunch();
    /// Appends the listener unless it is already registered.
    virtual void addListener(KvNotificationCenterListener* listener);
    /// Removes the listener if registered.
    virtual void removeListener(KvNotificationCenterListener* listener);
    /// Delivers the event at once to every listener, in registration order;
    /// a listener removed meanwhile is not called. Main thread.
    virtual void addNotification(const KvNotificationEvent& event);
    /// Hands a copy of the event to the queue for the next frame. Any thread.
    virtual void addNotificationToQueue(const KvNotificationEvent& event);

    bool hasListener(const KvNotificationCenterListener* listener) const;

protected:
    KvNotificationCenter() = default;
    virtual ~KvNotificationCenter() = default;

private:
    std::vector<KvNotificationCenterListener*> listeners_;
    /// Index of the next listener of each delivery in progress (nested ones too).
    std::vector<size_t*> deliveryCursors_;
};
