#pragma once

#include <mutex>
#include <vector>

#include "engine/platform/android/AndroidCall.h"

namespace engine {

/// The calls of the Android application layer waiting for the next frame, in
/// arrival order. `post` may be called from any thread; `takeAll` is called
/// by the drawing thread, which then applies the calls outside the lock.
class AndroidCallQueue {
public:
    void post(AndroidCall call);
    /// Moves every waiting call into `out` (cleared first), oldest first.
    void takeAll(std::vector<AndroidCall>& out);
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<AndroidCall> pending_;
};

}  // namespace engine
