#pragma once

#include "engine/base/Ref.h"

/// One report from outside the game (or a prize event posted by the game):
/// a type, a value and an optional payload.
///
/// The event holds one reference to its data. Copies take their own
/// reference; a move hands the reference over without touching the count, so
/// a reporting thread can pass an event into the queue and never touch the
/// payload's count again.
class KvNotificationEvent {
public:
    KvNotificationEvent() = default;
    KvNotificationEvent(int type, int value) : value(value), type(type) {}
    KvNotificationEvent(const KvNotificationEvent& other);
    KvNotificationEvent(KvNotificationEvent&& other) noexcept;
    KvNotificationEvent& operator=(const KvNotificationEvent& other);
    KvNotificationEvent& operator=(KvNotificationEvent&& other) noexcept;
    virtual ~KvNotificationEvent();

    /// The attached payload, or nullptr. Not retained for the caller.
    virtual engine::Ref* getData() const;
    /// Retains `data`, releases the old payload; a no-op for the same object.
    virtual void setData(engine::Ref* data);

    /// Attaches `data` taking over one reference the caller already holds
    /// (no retain); releases the old payload.
    void adoptData(engine::Ref* data);

    int getType() const { return type; }
    int getValue() const { return value; }

    /// Sub-code or amount (see `KvNotificationType.h`).
    int value = 0;
    /// Event type (see `KvNotificationType.h`).
    int type = 0;

private:
    engine::Ref* data_ = nullptr;
};
