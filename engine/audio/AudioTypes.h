#pragma once

#include <cstdint>

namespace engine {

/// The two groups of sounds, each with its own master volume.
enum class AudioBus : uint8_t { Effects = 0, Music = 1 };
inline constexpr int kAudioBusCount = 2;

/// One playing sound; 0 is "none". Ids are never reused within a process.
using VoiceId = uint32_t;

/// How a sound is played. A zero-initialised description is not meant to be
/// used: start from the defaults.
struct PlayParams {
    /// Linear gain, 1 = as recorded.
    float gain = 1.f;
    /// Playback speed: 2 is an octave up and half as long.
    float pitch = 1.f;
    /// -1 left, 0 centre, 1 right (constant power).
    float pan = 0.f;
    /// Starts again from the beginning at the end, until stopped.
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    /// Rises from silence to `gain` over this many seconds (0 = at once).
    float fadeInSeconds = 0.f;
};

}  // namespace engine
