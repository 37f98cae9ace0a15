/*
 * Spreads a list of picture loads over helper threads and hands each result to the main thread on
 * request. Helpers claim slots through an atomic counter and publish results under the mutex,
 * where the taker waits for its slot. The slots must outlive the helpers, so finishing joins the
 * threads before clearing anything.
 */
#include "engine/render/PicturePrefetch.h"

#include <algorithm>

namespace engine {

void PicturePrefetch::start(std::vector<std::string> fullPaths, unsigned helpers) {
    finish();
    if (fullPaths.empty()) return;
    slots_.resize(fullPaths.size());
    for (size_t i = 0; i < fullPaths.size(); ++i) slots_[i].path = std::move(fullPaths[i]);
    next_ = 0;
    // Never more threads than slots, and at least one: 3 paths with 8 helpers start 3, and 0
    // helpers still start 1.
    const size_t threads = std::min<size_t>(std::max(1u, helpers), slots_.size());
    for (size_t t = 0; t < threads; ++t) helpers_.emplace_back([this] { work(); });
}

void PicturePrefetch::work() {
    // The slots themselves do not move while helpers run; only `done` is
    // shared with the main thread, under the mutex.
    for (size_t i = next_++; i < slots_.size(); i = next_++) {
        // Loaded before the lock is taken, so helpers decode side by side.
        PictureLoad load = PictureLoad::load(slots_[i].path);
        std::lock_guard<std::mutex> lock(mutex_);
        slots_[i].load = std::move(load);
        slots_[i].done = true;
        loaded_.notify_all();
    }
}

bool PicturePrefetch::has(const std::string& fullPath) const {
    for (const Slot& slot : slots_)
        if (slot.path == fullPath) return !slot.taken;
    return false;
}

PictureLoad PicturePrefetch::take(const std::string& fullPath) {
    for (Slot& slot : slots_) {
        if (slot.path != fullPath || slot.taken) continue;
        std::unique_lock<std::mutex> lock(mutex_);
        loaded_.wait(lock, [&] { return slot.done; });
        slot.taken = true;
        return std::move(slot.load);
    }
    return PictureLoad::load(fullPath);
}

void PicturePrefetch::finish() {
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
    slots_.clear();
}

}  // namespace engine
