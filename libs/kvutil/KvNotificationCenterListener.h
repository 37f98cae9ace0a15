#pragma once

class KvNotificationEvent;

/// Receives the events of the notification center, on the main thread.
/// Implemented as an additional base by the application object, the social
/// service, the main menu and the dialogs layer.
class KvNotificationCenterListener {
public:
    virtual ~KvNotificationCenterListener() = default;
    virtual void onNotification(const KvNotificationEvent& event) = 0;
};
