// Feeds arbitrary bytes to the WAV reader and plays whatever it accepts
// through the mixer at a pitch and pan taken from the bytes. Half the inputs
// get a well-formed header built around them first (with its channel count,
// rate and data length taken from the bytes), so the fuzzer reaches the
// reading of samples without a binary seed file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundData.h"
#include "engine/audio/WavHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    std::vector<uint8_t> file;
    if (data[0] & 1) {
        int channels = 1 + (data[1] & 1);
        int rate = 8000 + data[2] * 200;
        uint32_t claimed = static_cast<uint32_t>(size - 4) + (data[3] & 7) - 3;  // sometimes past the end
        auto header = engine::makeWavHeader(channels, rate, claimed);
        file.assign(header.begin(), header.end());
        file.insert(file.end(), data + 4, data + size);
    } else {
        file.assign(data + 1, data + size);
    }
    engine::SoundData sound;
    std::string error;
    if (!engine::decodeWav(file.data(), file.size(), sound, error)) return 0;

    engine::Mixer mixer;
    engine::PlayParams params;
    params.pitch = 0.25f + (data[1] >> 1) / 32.f;
    params.pan = (data[2] - 128) / 128.f;
    params.loop = data[3] & 8;
    mixer.play(1, &sound, params);
    int16_t out[2 * 300];
    for (int i = 0; i < 4; ++i) mixer.mix(out, 300);
    return 0;
}
