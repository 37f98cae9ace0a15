/*
 * Finds the samples of a RIFF/WAVE file and copies them out as 16-bit integers. readWavLayout
 * checks the header and walks the chunks without reading any sample, so it can work from just the
 * start of a file; decodeWav gives it the whole file and then converts the samples it located.
 * Numbers are put together byte by byte, so the host's byte order and the buffer's alignment do
 * not matter.
 */
#include "engine/audio/SoundData.h"

#include <cstring>

namespace engine {

namespace {

// The top byte is widened before its shift, since as a promoted int a value of 0x80 or more would
// not fit in the result.
uint32_t readU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool readWavLayout(const uint8_t* bytes, size_t available, size_t fileSize, WavLayout& out, std::string& error) {
    out = WavLayout();
    if (available > fileSize) available = fileSize;
    if (!bytes || available < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    // Chunks are walked in order; any we do not need (LIST, fact...) is skipped.
    while (at + 8 <= fileSize) {
        if (at + 8 > available) {
            error = "the sound's data starts too far into the file";
            return false;
        }
        const uint8_t* chunk = bytes + at;
        uint32_t length = readU32(chunk + 4);
        size_t body = at + 8;
        // Subtracting keeps the check from wrapping: the loop condition ensures body <= fileSize,
        // while body + length could overflow a 32-bit size_t.
        if (length > fileSize - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                error = "the format chunk is too short";
                return false;
            }
            if (body + 16 > available) {
                error = "the sound's data starts too far into the file";
                return false;
            }
            uint16_t format = readU16(bytes + body);
            channels = readU16(bytes + body + 2);
            rate = readU32(bytes + body + 4);
            bits = readU16(bytes + body + 14);
            if ((format != kFormatPcm && format != kFormatExtensible) || bits != 16 || channels < 1 ||
                channels > 2 || rate == 0) {
                error = "only 16-bit PCM, mono or stereo, is played";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            out.channels = channels;
            out.sampleRate = static_cast<int>(rate);
            out.dataOffset = body;
            // Only whole frames count: a 10-byte stereo chunk gives 10 / 2 / 2 = 2 frames, and its
            // last two bytes are ignored.
            out.frames = static_cast<long>(length / 2 / channels);
            return true;
        }
        // A 5-byte chunk with its body at 20 puts the next header at 20 + 5 + 1 = 26.
        at = body + length + (length & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool decodeWav(const uint8_t* bytes, size_t size, SoundData& out, std::string& error) {
    out = SoundData();
    WavLayout layout;
    // With all of the file given, a successful layout also means the data chunk lies inside the
    // buffer, which the copy below relies on.
    if (!readWavLayout(bytes, size, size, layout, error)) return false;
    const size_t samples = static_cast<size_t>(layout.frames) * layout.channels;
    out.samples.resize(samples);
    const uint8_t* data = bytes + layout.dataOffset;
    for (size_t i = 0; i < samples; ++i) out.samples[i] = static_cast<int16_t>(readU16(data + 2 * i));
    out.channels = layout.channels;
    out.sampleRate = layout.sampleRate;
    return true;
}

}  // namespace engine
