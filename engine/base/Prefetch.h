#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// Files loaded on helper threads ahead of their use, so that reading and
/// decoding overlap other start-up work (the window and its GL context being
/// made, the game starting). `Load` is a plain value made by a function that
/// touches nothing shared and logs nothing; the owner takes each result when
/// the file is first asked for and says there what went wrong. The
/// TextureCache prefetches pictures (PictureLoad), Audio its sounds. All
/// calls on the main thread.
template <typename Load>
class Prefetch {
public:
    using Loader = Load (*)(const std::string& path);

    explicit Prefetch(Loader loader) : loader_(loader) {}
    Prefetch(const Prefetch&) = delete;
    Prefetch& operator=(const Prefetch&) = delete;
    ~Prefetch() { finish(); }

    /// Starts loading `paths` (full paths, no repeats), earliest first, on
    /// up to `helpers` threads. Any earlier prefetch is finished first.
    void start(std::vector<std::string> paths, unsigned helpers) {
        finish();
        if (paths.empty()) return;
        slots_.resize(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) slots_[i].path = std::move(paths[i]);
        next_ = 0;
        const size_t threads = std::min<size_t>(std::max(1u, helpers), slots_.size());
        for (size_t t = 0; t < threads; ++t) helpers_.emplace_back([this] { work(); });
    }
    /// Whether `path` is being (or was) loaded and is not yet taken.
    bool has(const std::string& path) const {
        for (const Slot& slot : slots_)
            if (slot.path == path) return !slot.taken;
        return false;
    }
    /// Takes the load of `path`, waiting for it if needed (loads it here
    /// when it was not prefetched). Once every load is taken the helpers
    /// are joined.
    Load take(const std::string& path) {
        for (Slot& slot : slots_) {
            if (slot.path != path || slot.taken) continue;
            Load load;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                loaded_.wait(lock, [&] { return slot.done; });
                slot.taken = true;
                load = std::move(slot.load);
            }
            if (++taken_ == slots_.size()) finish();
            return load;
        }
        return loader_(path);
    }
    /// Waits for the helpers and lets go of every load not taken.
    void finish() {
        for (std::thread& helper : helpers_) helper.join();
        helpers_.clear();
        slots_.clear();
        taken_ = 0;
    }

private:
    struct Slot {
        std::string path;
        Load load{};
        bool done = false;   ///< under the mutex
        bool taken = false;  ///< main thread only
    };
    void work() {
        // The slots do not move while helpers run; a load is handed over
        // under the mutex.
        for (size_t i = next_++; i < slots_.size(); i = next_++) {
            Load load = loader_(slots_[i].path);
            std::lock_guard<std::mutex> lock(mutex_);
            slots_[i].load = std::move(load);
            slots_[i].done = true;
            loaded_.notify_all();
        }
    }
    Loader loader_;
    std::vector<Slot> slots_;
    std::vector<std::thread> helpers_;
    std::atomic<size_t> next_{0};
    size_t taken_ = 0;  ///< main thread only
    std::mutex mutex_;
    std::condition_variable loaded_;
};

}  // namespace engine
