#pragma once

#include <atomic>
#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The backend of a platform whose own audio thread asks for sound: on
/// Android the application layer's AudioTrack thread calls
/// `KvGameView.renderAudio`, which lands in `render`. The mix is made on the
/// caller's thread, in the caller's buffer; before `start` and after `stop`
/// it is silence. One pulling thread at a time.
class PullAudioBackend : public AudioBackend {
public:
    bool start(Mixer& mixer) override;
    void stop() override;

    /// Writes `frames` interleaved 16-bit stereo frames at 44.1 kHz into
    /// `out`. Never allocates, locks or reads files. Returns `frames`.
    int render(int16_t* out, int frames);

private:
    // The mixer lives for the whole process, so a render still running when
    // stop() clears this is harmless.
    std::atomic<Mixer*> mixer_{nullptr};
};

}  // namespace engine
