// Sound files as the engine reads them: a written WAV decodes back to its
// samples; files it cannot play are refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundData.h"
#include "engine/audio/WavHeader.h"

namespace {

// Builds a 16-bit file in memory. The header wants the data size in bytes, two per sample, and the
// samples are written low byte first, as WAV stores them, whatever the host's byte order.
std::vector<uint8_t> wavFile(int channels, const std::vector<int16_t>& samples) {
    auto header = engine::makeWavHeader(channels, 22050, static_cast<uint32_t>(samples.size() * 2));
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xff));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
    }
    return bytes;
}

TEST(SoundData, WrittenWavDecodesToItsSamples) {
    // The extremes and the negative values would expose a lost sign or swapped bytes. Eight
    // samples on two channels make 4 frames.
    std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234, -4321, 7};
    auto bytes = wavFile(2, samples);
    engine::SoundData sound;
    std::string error;
    ASSERT_TRUE(engine::decodeWav(bytes.data(), bytes.size(), sound, error)) << error;
    EXPECT_EQ(sound.samples, samples);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.frameCount(), 4);
}

TEST(SoundData, UnplayableFilesAreRefused) {
    auto good = wavFile(1, {1, 2, 3, 4});
    auto truncated = good;
    truncated.resize(good.size() - 3);  // the data chunk runs past the end
    auto eightBit = good;
    // In the standard header this byte is the low half of the bits-per-sample field.
    eightBit[34] = 8;
    // Cutting at 36 bytes ends the file just before the data chunk's header.
    auto noData = std::vector<uint8_t>(good.begin(), good.begin() + 36);
    std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    for (const auto* bytes : {&truncated, &eightBit, &noData, &text}) {
        engine::SoundData sound;
        std::string error;
        EXPECT_FALSE(engine::decodeWav(bytes->data(), bytes->size(), sound, error));
        EXPECT_FALSE(error.empty());
        // A refused file must leave the output without samples, even when the fault is found late,
        // as in the truncated one.
        EXPECT_TRUE(sound.samples.empty());
    }
}

}  // namespace
