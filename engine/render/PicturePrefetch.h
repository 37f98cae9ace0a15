#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/PictureLoad.h"

namespace engine {

/// Picture files loaded on helper threads ahead of their use, so that the
/// reading and decoding overlap other start-up work (the window and its GL
/// context being made). Owned by the TextureCache, which takes each result
/// when the picture is added; nothing is logged or made into a texture
/// until then. All calls on the main thread.
class PicturePrefetch {
public:
    PicturePrefetch() = default;
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;
    ~PicturePrefetch() { finish(); }

    /// Starts loading `fullPaths` (full paths, no repeats), earliest first,
    /// on up to `helpers` threads. Any earlier prefetch is finished first.
    void start(std::vector<std::string> fullPaths, unsigned helpers);
    /// Whether `fullPath` is being (or was) loaded and is not yet taken.
    bool has(const std::string& fullPath) const;
    /// Takes the load of `fullPath`, waiting for it if needed; only after
    /// `has` said yes.
    PictureLoad take(const std::string& fullPath);
    /// Waits for the helpers and lets go of every load not taken.
    void finish();

private:
    struct Slot {
        std::string path;
        PictureLoad load;
        bool done = false;
        bool taken = false;
    };
    void work();
    std::vector<Slot> slots_;
    std::vector<std::thread> helpers_;
    std::atomic<size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable loaded_;
};

}  // namespace engine
