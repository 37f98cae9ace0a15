/*
 * Lets an outside thread pull the mix, with one atomic pointer as the switch between mixing and
 * silence.
 */
#include "engine/audio/pull/PullAudioBackend.h"

#include <algorithm>

#include "engine/audio/Mixer.h"

namespace engine {

bool PullAudioBackend::start(Mixer& mixer) {
    mixer_.store(&mixer, std::memory_order_release);
    return true;
}

void PullAudioBackend::stop() { mixer_.store(nullptr, std::memory_order_release); }

int PullAudioBackend::render(int16_t* out, int frames) {
    if (!out || frames <= 0) return 0;
    // Loaded once, so a stop() during the call cannot turn the pointer null between the check and
    // the use.
    if (Mixer* mixer = mixer_.load(std::memory_order_acquire))
        mixer->mix(out, frames);
    else
        std::fill(out, out + static_cast<long>(frames) * Mixer::kChannels, int16_t(0));
    return frames;
}

}  // namespace engine
