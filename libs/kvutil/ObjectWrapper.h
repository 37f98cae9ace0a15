#pragma once

#include "engine/base/Ref.h"

/// A reference-counted holder of one owned record, used to carry decoded
/// payloads through the notification queue. Instantiated as
/// `ObjectWrapper<kvutil::FBNotificationsList*>` and
/// `ObjectWrapper<kvutil::FBRequestResult*>`; receivers tell the kinds apart
/// with dynamic_cast.
template <typename T>
class ObjectWrapper;

template <typename T>
class ObjectWrapper<T*> : public engine::Ref {
public:
    /// Takes ownership of `value` (may be nullptr); count 1 for the caller.
    explicit ObjectWrapper(T* value) : value_(value) {}
    ~ObjectWrapper() override { delete value_; }
    ObjectWrapper(const ObjectWrapper&) = delete;
    ObjectWrapper& operator=(const ObjectWrapper&) = delete;

    /// The owned record; valid while the wrapper lives.
    virtual T* getValue() const { return value_; }

private:
    T* value_;
};

/// Parses `length` bytes into a new T and wraps it; the caller holds the one
/// reference. Bytes that do not parse leave whatever the parser read (missing
/// fields read as empty). A null pointer or a length of 0 or less gives an
/// empty record.
template <typename T>
ObjectWrapper<T*>* newObjectWrapperFromData(const void* bytes, int length) {
    T* record = new T();
    if (bytes && length > 0) record->ParseFromArray(bytes, length);
    return new ObjectWrapper<T*>(record);
}
