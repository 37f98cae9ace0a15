#include "engine/platform/android/AndroidCallQueue.h"

#include <utility>

namespace engine {

void AndroidCallQueue::post(AndroidCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(call));
}

void AndroidCallQueue::takeAll(std::vector<AndroidCall>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping hands the drawing thread the calls and the queue the old
    // buffer's capacity, so a steady stream of touches allocates nothing.
    out.swap(pending_);
}

size_t AndroidCallQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

}  // namespace engine
