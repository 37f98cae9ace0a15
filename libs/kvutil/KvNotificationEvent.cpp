/*
 * Manages the one counted reference an event holds on its payload: copying retains, moving
 * transfers, and destruction releases.
 */
#include "libs/kvutil/KvNotificationEvent.h"

KvNotificationEvent::KvNotificationEvent(const KvNotificationEvent& other)
    : value(other.value), type(other.type) {
    // data_ starts as nullptr from its member initialiser, so there is no old payload to release
    // here.
    setData(other.data_);
}

KvNotificationEvent::KvNotificationEvent(KvNotificationEvent&& other) noexcept
    : value(other.value), type(other.type), data_(other.data_) {
    // Otherwise both destructors would release the same single reference.
    other.data_ = nullptr;
}

KvNotificationEvent& KvNotificationEvent::operator=(const KvNotificationEvent& other) {
    value = other.value;
    type = other.type;
    setData(other.data_);
    return *this;
}

KvNotificationEvent& KvNotificationEvent::operator=(KvNotificationEvent&& other) noexcept {
    // A self-move would otherwise end by clearing the event's own payload.
    if (this == &other) return *this;
    value = other.value;
    type = other.type;
    adoptData(other.data_);
    other.data_ = nullptr;
    return *this;
}

KvNotificationEvent::~KvNotificationEvent() {
    if (data_) data_->release();
}

engine::Ref* KvNotificationEvent::getData() const { return data_; }

void KvNotificationEvent::setData(engine::Ref* data) { engine::assignRetained(data_, data); }

void KvNotificationEvent::adoptData(engine::Ref* data) {
    // With a count of 2, ours and the caller's, the release leaves 1.
    if (data == data_) {
        // The caller's reference is the second one on the object we already hold.
        if (data) data->release();
        return;
    }
    if (data_) data_->release();
    data_ = data;
}
