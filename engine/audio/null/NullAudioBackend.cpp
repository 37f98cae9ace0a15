#include "engine/audio/null/NullAudioBackend.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/audio/Mixer.h"
#include "engine/audio/WavHeader.h"

namespace engine {

NullAudioBackend::~NullAudioBackend() { finish(); }

bool NullAudioBackend::start(Mixer& mixer) {
    mixer_ = &mixer;
    // Mixed here on the game thread: streamed sounds are read as they are needed.
    mixer.setMixingOnGameThread(true);
    // Room for a long run's record and a frame's block up front, so the
    // frames of a game seldom allocate for the sound.
    played_.reserve(kPlayedReserve);
    block_.reserve(static_cast<size_t>(Mixer::kSampleRate / 30) * Mixer::kChannels);
    return true;
}

void NullAudioBackend::stop() {
    if (mixer_) mixer_->setMixingOnGameThread(false);
    mixer_ = nullptr;
}

void NullAudioBackend::onPlay(const char* sound, const PlayParams& params) {
    // Full: the older half goes, within the room reserved at the start.
    if (played_.size() == kPlayedReserve)
        played_.erase(played_.begin(), played_.begin() + static_cast<long>(kPlayedReserve - kPlayedKept));
    played_.push_back({sound, params, mixedFrames_});
}

bool NullAudioBackend::renderTo(const std::string& path, std::string& error) {
    finish();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    dataBytes_ = 0;
    writeFailed_ = false;
    // The sizes are filled in by finish().
    auto header = makeWavHeader(Mixer::kChannels, Mixer::kSampleRate, 0);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) writeFailed_ = true;
    return true;
}

void NullAudioBackend::advance(double seconds) {
    if (!mixer_ || seconds <= 0) return;
    elapsed_ += seconds;
    long due = std::lround(elapsed_ * Mixer::kSampleRate) - mixedFrames_;
    if (due <= 0) return;
    block_.resize(static_cast<size_t>(due) * Mixer::kChannels);
    mixer_->mix(block_.data(), static_cast<int>(due));
    mixedFrames_ += due;
    if (file_) {
        size_t bytes = block_.size() * sizeof(int16_t);
        // WAV samples are little-endian, as they are in memory here.
        if (std::fwrite(block_.data(), 1, bytes, file_) != bytes) writeFailed_ = true;
        dataBytes_ += bytes;
    }
}

bool NullAudioBackend::finish() {
    if (!file_) return !writeFailed_;
    auto header = makeWavHeader(Mixer::kChannels, Mixer::kSampleRate, static_cast<uint32_t>(dataBytes_));
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size())
        writeFailed_ = true;
    if (std::fclose(file_) != 0) writeFailed_ = true;
    file_ = nullptr;
    return !writeFailed_;
}

}  // namespace engine
