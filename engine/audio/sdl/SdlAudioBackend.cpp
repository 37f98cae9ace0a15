/*
 * Connects the mixer to an SDL output device whose callback asks for sound on SDL's own thread. A
 * nonzero device_ means that both the device and a reference to SDL's audio subsystem are held,
 * and stop() gives up both.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// About 12 ms at 44.1 kHz: short enough that a kick is heard with its frame.
constexpr Uint16 kDeviceBufferFrames = 512;
}  // namespace

SdlAudioBackend::~SdlAudioBackend() { stop(); }

// SDL counts in bytes: 2048 bytes of 16-bit stereo are 512 frames.
void SdlAudioBackend::fill(void* mixer, uint8_t* stream, int bytes) {
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<int16_t*>(stream),
                                    bytes / static_cast<int>(sizeof(int16_t) * Mixer::kChannels));
}

bool SdlAudioBackend::start(Mixer& mixer) {
    // A second start closes the earlier device first, so its handle is not lost.
    stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: cannot start SDL audio (%s); the game runs without sound", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &SdlAudioBackend::fill;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so the callback gets exactly what `want` asks for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        logWarning("audio: cannot open the sound device (%s); the game runs without sound", SDL_GetError());
        // Undone here because stop() returns early while device_ is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::stop() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
