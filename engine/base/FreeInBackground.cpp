#include "engine/base/FreeInBackground.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

namespace {

// One helper for the life of the process, started on first use; it holds
// nothing but what waits to be freed.
struct Freer {
    std::mutex mutex;
    std::condition_variable queued;
    std::vector<std::vector<uint8_t>> waiting;

    Freer() {
        std::thread([this] {
            for (;;) {
                std::vector<std::vector<uint8_t>> batch;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    queued.wait(lock, [this] { return !waiting.empty(); });
                    batch.swap(waiting);
                }
                // The blocks go here, off the caller's thread.
            }
        }).detach();
    }
};

Freer& freer() {
    // Never destroyed: the helper may still wait on it at exit.
    static Freer* instance = new Freer();
    return *instance;
}

}  // namespace

void freeInBackground(std::vector<uint8_t>&& bytes) {
    std::vector<uint8_t> block;
    block.swap(bytes);
    if (block.capacity() < kFreeInBackgroundBytes) return;
    Freer& f = freer();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.waiting.push_back(std::move(block));
    f.queued.notify_one();
}

}  // namespace engine
