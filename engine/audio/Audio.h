#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundData.h"
#include "engine/audio/SoundStream.h"
#include "engine/base/Prefetch.h"

namespace engine {

class AudioBackend;

/// The engine's sound service: loads sound files (16-bit PCM WAV from the
/// resource folders), plays them through its `Mixer` and hands the mix to
/// one backend. Long sounds (the music loops) are played from their files a
/// window at a time (`SoundStream`), so they are never held decoded: the
/// program's loop calls `feedStreams` once a frame.
///
///     Audio* audio = Audio::getInstance();
///     VoiceId fire = audio->play("fire.wav", {0.2f, 1.f, 0.f, true});
///     audio->fadeTo(fire, 0.6f, 0.1f);    // louder as the ball nears it
///     audio->stop(fire, 0.5f);            // fades out, then frees the voice
///
/// Until a backend is set nothing is loaded or played, so tests of game code
/// stay silent and read no sound files. A file that cannot be read or decoded
/// is logged once and then plays as silence. A process-wide singleton, never
/// destroyed; main thread only (the backend's thread sees only the mixer).
class Audio {
public:
    static Audio* getInstance();

    /// Stops the current backend, then starts `backend` (not owned; nullptr
    /// = none). False when the new backend did not start (then there is none).
    bool setBackend(AudioBackend* backend);
    AudioBackend* getBackend() const { return backend_; }

    /// Reads and decodes a sound ahead of its first play. False when it cannot.
    bool preload(const char* file);
    /// Starts reading and decoding `files` on a helper thread (with a
    /// backend set; nothing without one), so that a later `preload` or
    /// `play` only takes the result. What went wrong is logged then, as if
    /// the file were read at that moment.
    void prefetch(const std::vector<std::string>& files);
    /// Starts a sound; 0 when there is no backend or the sound cannot be read.
    VoiceId play(const char* file, const PlayParams& params = PlayParams());
    /// Stops a voice after fading it over `fadeSeconds`; an ended voice is ignored.
    void stop(VoiceId voice, float fadeSeconds = 0.f);
    /// Glides a voice's gain to `gain` over `seconds`.
    void fadeTo(VoiceId voice, float gain, float seconds);
    void setPitch(VoiceId voice, float pitch);
    void stopAll(float fadeSeconds = 0.f);

    /// Master volume of the effects or the music, 0 to 1.
    void setMasterVolume(AudioBus bus, float volume) { mixer_.setMasterVolume(bus, volume); }
    float getMasterVolume(AudioBus bus) const { return mixer_.getMasterVolume(bus); }

    /// Silences everything where it stands (the application in the
    /// background); `resume` carries on from the same place.
    void pause() { mixer_.setPaused(true); }
    void resume() { mixer_.setPaused(false); }
    bool isPaused() const { return mixer_.isPaused(); }

    Mixer& getMixer() { return mixer_; }

    /// Sounds of this many decoded bytes or more are played from their files.
    static constexpr long kStreamFromBytes = 1 << 20;
    /// Reads the next part of each streamed sound that needs it, and closes
    /// the streams whose voices have ended. Once a frame (the Director's loop).
    void feedStreams();
    /// Streams open now (one per playing streamed voice, until it is fed after ending).
    size_t openStreamCount() const { return streams_.size(); }

private:
    Audio() = default;
    struct LoadedSound {
        std::string file;
        std::unique_ptr<SoundData> data;  ///< null when the file could not be used or is streamed
        std::string streamPath;           ///< the file of a sound played from it
        bool usable() const { return data || !streamPath.empty(); }
    };
    /// A sound file read on any thread, nothing logged.
    struct SoundFileLoad {
        std::unique_ptr<SoundData> data;
        bool streamed = false;    ///< long enough to be played from its file
        bool unreadable = false;  ///< could not be read at all
        std::string error;        ///< why it did not decode
        static SoundFileLoad load(const std::string& path);
    };
    const LoadedSound& find(const char* file);

    Mixer mixer_;
    AudioBackend* backend_ = nullptr;
    std::vector<LoadedSound> sounds_;
    std::vector<std::unique_ptr<SoundStream>> streams_;
    VoiceId lastVoice_ = 0;
    Prefetch<SoundFileLoad> prefetch_{&SoundFileLoad::load};
};

}  // namespace engine
