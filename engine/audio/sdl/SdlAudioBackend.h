#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The desktop backend: opens SDL2's default sound device (16-bit stereo at
/// the mixer's rate; SDL converts if the device wants another format) and
/// mixes from SDL's audio thread. Starts and stops only SDL's audio part, so
/// it sits beside whatever else of SDL the program runs. Set
/// SDL_AUDIODRIVER=dummy to run without a sound card.
class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override;
    bool start(Mixer& mixer) override;
    void stop() override;

private:
    static void fill(void* mixer, uint8_t* stream, int bytes);
    uint32_t device_ = 0;
};

}  // namespace engine
