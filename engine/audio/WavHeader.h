/*
 * Builds a minimal WAV header one byte at a time, little-endian on any host: the RIFF header, a
 * 16-byte PCM format chunk and the start of the data chunk.
 */
#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// The 44-byte header of a 16-bit PCM RIFF/WAVE file whose sample data
/// (`dataBytes` long) follows it directly.
inline std::array<uint8_t, 44> makeWavHeader(int channels, int sampleRate, uint32_t dataBytes) {
    std::array<uint8_t, 44> h{};
    auto put32 = [&h](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&h](int at, uint16_t v) {
        h[at] = static_cast<uint8_t>(v);
        h[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    h[0] = 'R', h[1] = 'I', h[2] = 'F', h[3] = 'F';
    // The RIFF size leaves out its own first 8 bytes, so 44 - 8 = 36 is added to the data.
    put32(4, 36 + dataBytes);
    h[8] = 'W', h[9] = 'A', h[10] = 'V', h[11] = 'E';
    h[12] = 'f', h[13] = 'm', h[14] = 't', h[15] = ' ';
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, static_cast<uint16_t>(channels));
    put32(24, static_cast<uint32_t>(sampleRate));
    // Bytes per second: stereo at 44100 gives 44100 * 4 = 176400.
    put32(28, static_cast<uint32_t>(sampleRate) * blockAlign);
    put16(32, blockAlign);
    put16(34, 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    put32(40, dataBytes);
    return h;
}

}  // namespace engine
