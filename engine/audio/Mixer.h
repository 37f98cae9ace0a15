#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/CommandQueue.h"
#include "engine/audio/SoundData.h"
#include "engine/audio/SoundStream.h"

namespace engine {

/// Mixes up to `kVoiceCount` playing sounds into 16-bit stereo at
/// `kSampleRate` frames per second.
///
/// Two threads meet here. The game thread (one thread only, the main thread)
/// asks for sounds to start, stop, fade or change pitch; each request goes
/// through a fixed lock-free queue and takes effect at the start of the next
/// `mix`. The mixing thread (the audio device's callback, or the null
/// backend on the main thread) calls `mix`, which never allocates, never
/// takes a lock and never reads a file. Master volumes and pause are atomics
/// that either thread may set.
///
/// A sound handed to `play` must stay alive, unchanged, while the mixer may
/// still play it (the engine's `Audio` keeps every loaded sound until exit).
class Mixer {
public:
    static constexpr int kVoiceCount = 24;
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- game thread

    /// Starts `sound` under the caller's fresh `id` (non-zero). When every
    /// voice is busy the quietest one is replaced (the oldest among equally
    /// quiet ones; looping voices only when every voice loops). False when
    /// the request queue is full (the sound is then not played).
    bool play(VoiceId id, const SoundData* sound, const PlayParams& params);
    /// The same for a sound played from its file; the stream must stay alive
    /// until it is released (`SoundStream::isReleased`), which happens when
    /// its voice ends. False (the stream is then never used) as above.
    bool play(VoiceId id, SoundStream* stream, const PlayParams& params);
    /// Stops a voice, fading it to silence over `fadeSeconds` first.
    bool stop(VoiceId id, float fadeSeconds = 0.f);
    /// Moves a voice's gain to `gain` over `seconds` (0 = at once).
    bool fadeTo(VoiceId id, float gain, float seconds);
    /// Changes a voice's playback speed from the next mixed frame.
    bool setPitch(VoiceId id, float pitch);
    /// Stops every voice, each fading over `fadeSeconds`.
    bool stopAll(float fadeSeconds = 0.f);

    // --- either thread

    /// Master volume of a bus, 0 to 1 (changes glide over one mixed block).
    void setMasterVolume(AudioBus bus, float volume);
    float getMasterVolume(AudioBus bus) const;
    /// While paused `mix` writes silence and no voice moves on.
    void setPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
    bool isPaused() const { return paused_.load(std::memory_order_relaxed); }
    /// Requests lost because the queue was full.
    uint32_t droppedRequests() const { return dropped_.load(std::memory_order_relaxed); }

    // --- mixing thread

    /// Writes `frames` interleaved stereo frames into `out`. The sum of all
    /// voices is limited smoothly near full scale, so loud moments saturate
    /// instead of wrapping around.
    void mix(int16_t* out, int frames);
    /// Says that `mix` is called on the game thread (headless runs in game
    /// time), so a streamed sound whose next window is not ready yet reads it
    /// at once instead of waiting for the game thread to feed it.
    void setMixingOnGameThread(bool onGameThread) { mixingOnGameThread_.store(onGameThread, std::memory_order_relaxed); }
    /// Voices playing after the last `mix` (mixing thread, or tests between mixes).
    int activeVoiceCount() const;

private:
    enum class RequestKind : uint8_t { Play, Stop, Fade, Pitch, StopAll };
    struct Request {
        RequestKind kind = RequestKind::Play;
        VoiceId id = 0;
        const SoundData* sound = nullptr;
        SoundStream* stream = nullptr;
        PlayParams params;
        float value = 0.f;
        float seconds = 0.f;
    };
    struct Voice {
        bool active = false;
        VoiceId id = 0;
        const SoundData* sound = nullptr;  ///< or, for a sound played from its file:
        SoundStream* stream = nullptr;
        uint64_t loopStart = 0;  ///< the stream's frame that began the current loop
        int sampleRate = 0;
        double position = 0.0;  ///< in source frames
        double step = 1.0;      ///< source frames per output frame
        float gain = 0.f;       ///< current gain
        float target = 0.f;     ///< gain being faded to
        float gainStep = 0.f;   ///< change of gain per output frame
        bool stopAtTarget = false;
        float left = 1.f, right = 1.f;
        bool loop = false;
        AudioBus bus = AudioBus::Effects;
        uint64_t started = 0;  ///< order of starting, for stealing the oldest
    };

    bool send(const Request& request);
    bool sendPlay(VoiceId id, const SoundData* sound, SoundStream* stream, const PlayParams& params);
    bool send(RequestKind kind, VoiceId id, float value, float seconds);
    void apply(const Request& request);
    Voice* find(VoiceId id);
    Voice& freeOrStolenVoice();
    static void startFade(Voice& voice, float gain, float seconds);
    static void end(Voice& voice);
    void mixVoice(Voice& voice, float* acc, int frames, const float* busStart, const float* busEnd);

    static constexpr int kFixedBits = 32;
    static constexpr uint64_t kFixedOne = uint64_t(1) << kFixedBits;
    // Seconds of a busy game's requests, should the audio thread stall.
    static constexpr size_t kQueueSize = 2048;
    static constexpr int kBlockFrames = 256;

    CommandQueue<Request, kQueueSize> requests_;
    std::array<Voice, kVoiceCount> voices_{};
    uint64_t startCounter_ = 0;
    std::array<std::atomic<float>, kAudioBusCount> masterTarget_;
    std::array<float, kAudioBusCount> masterNow_{};
    std::atomic<bool> paused_{false};
    std::atomic<uint32_t> dropped_{0};
    std::atomic<bool> mixingOnGameThread_{false};
};

}  // namespace engine
