#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundData.h"

namespace engine {

/// A long sound (the music loops) played from its file instead of held
/// decoded: the mixer reads a window of `kWindowFrames` frames while the
/// game thread reads the next one from the file once half of it is played.
///
/// Frames are counted along the sound as played, loops unrolled: frame `v`
/// is the file's frame `v % frameCount()`. A window holds frames
/// [first, first + kWindowFrames), so a loop's end and its start sit side by
/// side in it, and what the mixer reads is the file's samples whatever the
/// windows' bounds were. One stream serves one voice.
///
/// Two threads meet here, without locks: the game thread opens, feeds and
/// finally destroys the stream; the mixing thread (the audio device's, or
/// the game thread itself in headless runs) reads windows and says how far
/// it has played. Of the two windows, one is the mixer's and the other the
/// game thread's until it is handed over.
class SoundStream {
public:
    static constexpr long kWindowFrames = 44100;

    struct Window {
        uint64_t first = 0;
        std::vector<int16_t> samples;  ///< kWindowFrames interleaved frames
    };

    /// Opens the WAV file at `path` (16-bit PCM as `decodeWav` takes) and
    /// reads its first window; nullptr with a reason in `error` when it cannot.
    static std::unique_ptr<SoundStream> open(const std::string& path, std::string& error);
    /// Reads only where the samples of the WAV file at `path` are.
    static bool probe(const std::string& path, WavLayout& layout, std::string& error);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    int channels() const { return layout_.channels; }
    int sampleRate() const { return layout_.sampleRate; }
    long frameCount() const { return layout_.frames; }

    // --- game thread

    /// Reads the next window from the file when the mixer has played half of
    /// the one it has and took the last one handed to it.
    void feed();
    /// The mixer let go of the stream: it may be destroyed now.
    bool isReleased() const { return released_.load(std::memory_order_acquire); }

    // --- mixing thread

    /// The window holding frames [first, last], taking a newer one if the game
    /// thread handed one over; nullptr when none does yet. With
    /// `readIfMissing` (only when the mixer runs on the game thread) the
    /// window is read from the file at once instead.
    const Window* windowFor(uint64_t first, uint64_t last, bool readIfMissing);
    /// Frames played so far (the first one still needed).
    void played(uint64_t frame) { played_.store(frame, std::memory_order_release); }
    /// The voice has ended; the mixer will not touch the stream again.
    void release() { released_.store(true, std::memory_order_release); }

private:
    SoundStream() = default;
    void fill(Window& window, uint64_t first);
    Window* takeSpare();
    static bool covers(const Window* w, uint64_t first, uint64_t last) {
        return w && first >= w->first && last < w->first + kWindowFrames;
    }

    int fd_ = -1;
    std::string path_;
    WavLayout layout_;
    std::array<Window, 2> windows_;
    bool readFailed_ = false;
    // The game thread's.
    Window* spare_ = nullptr;
    uint64_t handedEnd_ = 0;  ///< end of the newest window handed over
    // The mixer's.
    Window* current_ = nullptr;
    // Between the two.
    std::atomic<Window*> handed_{nullptr};   ///< game thread -> mixer
    std::atomic<Window*> returned_{nullptr};  ///< mixer -> game thread
    std::atomic<uint64_t> played_{0};
    std::atomic<bool> released_{false};
};

}  // namespace engine
