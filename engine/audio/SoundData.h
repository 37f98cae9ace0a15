#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Decoded 16-bit PCM of one sound: interleaved frames of `channels` samples
/// (1 mono or 2 stereo) at `sampleRate` frames per second. Made on the main
/// thread when a sound is loaded and never changed after; the mixing thread
/// only reads it.
struct SoundData {
    std::vector<int16_t> samples;
    int channels = 1;
    int sampleRate = 44100;

    long frameCount() const { return channels > 0 ? static_cast<long>(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0; }
};

/// Where the samples of a RIFF/WAVE file of 16-bit PCM lie in the file.
struct WavLayout {
    int channels = 1;
    int sampleRate = 44100;
    size_t dataOffset = 0;  ///< bytes from the start of the file
    long frames = 0;
};

/// Walks the chunks of a RIFF/WAVE file of `fileSize` bytes up to its data
/// chunk, from the first `available` bytes of it (a long sound is played from
/// its file, so only its start is read). False with a reason in `error` for
/// anything `decodeWav` refuses, or a data chunk past the bytes given.
bool readWavLayout(const uint8_t* bytes, size_t available, size_t fileSize, WavLayout& out, std::string& error);

/// Decodes a RIFF/WAVE file of 16-bit PCM, mono or stereo, any sample rate.
/// False with a reason in `error` for anything else or a damaged file; `out`
/// is then left empty.
bool decodeWav(const uint8_t* bytes, size_t size, SoundData& out, std::string& error);

}  // namespace engine
