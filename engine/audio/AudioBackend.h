#pragma once

#include "engine/audio/AudioTypes.h"

namespace engine {

class Mixer;

/// Where mixed sound goes. Backends sit in folders beside this interface:
/// `sdl/` (the desktop's sound device, pulled from SDL's audio thread),
/// `null/` (headless: records what was played and renders the mix in frame
/// time). The Android application layer pulls through JNI instead
/// (platform/android/README.md). A program picks its backend and hands it to
/// `Audio::setBackend`.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Begins pulling from `mixer`, which outlives the backend's use of it.
    /// False (with a log line) when there is no device; the game then runs silent.
    virtual bool start(Mixer& mixer) = 0;
    /// Stops pulling; after it returns the mixer is no longer called.
    virtual void stop() = 0;
    /// Told of every sound started, on the main thread, by file name.
    virtual void onPlay(const char* /*sound*/, const PlayParams& /*params*/) {}
};

}  // namespace engine
