#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The headless backend. It keeps a list of the sounds started (the last
/// `kPlayedKept` or more of them, so a long bot run does not grow), and mixes
/// in frame time: each `advance` mixes exactly as many frames as the game
/// time that passed, so the same game gives the same samples whatever the
/// machine. With `renderTo` the mix is written to a 16-bit stereo WAV file.
/// Main thread only.
class NullAudioBackend : public AudioBackend {
public:
    struct PlayedSound {
        std::string sound;
        PlayParams params;
        long frame = 0;  ///< mixed frames before it started
    };

    ~NullAudioBackend() override;

    bool start(Mixer& mixer) override;
    void stop() override;
    void onPlay(const char* sound, const PlayParams& params) override;

    /// Writes the mix from now on to `path`. False with a reason in `error`.
    bool renderTo(const std::string& path, std::string& error);
    /// Mixes the frames that `seconds` of game time make (and writes them).
    void advance(double seconds);
    /// Completes and closes the WAV file; false when a write failed.
    bool finish();

    /// The sounds started, oldest first: at least the last `kPlayedKept`.
    const std::vector<PlayedSound>& played() const { return played_; }
    static constexpr size_t kPlayedKept = 2048;
    long mixedFrames() const { return mixedFrames_; }

private:
    static constexpr size_t kPlayedReserve = 2 * kPlayedKept;
    Mixer* mixer_ = nullptr;
    std::vector<PlayedSound> played_;
    std::vector<int16_t> block_;
    double elapsed_ = 0.0;
    long mixedFrames_ = 0;
    std::FILE* file_ = nullptr;
    uint64_t dataBytes_ = 0;
    bool writeFailed_ = false;
};

}  // namespace engine
