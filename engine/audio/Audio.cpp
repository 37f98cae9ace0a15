/*
 * Turns sound file names into voices of the mixer. `find` looks a name up among the sounds met
 * before and otherwise loads it; `play` then hands the mixer either the shared decoded samples or
 * a stream opened for that one voice. A stream stays owned here while the mixing side reads it,
 * and `feedStreams` drops it once the mixer has released it. With no backend set, playing and
 * loading return before a file is touched.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SafeFile.h"

namespace engine {

Audio* Audio::getInstance() {
    static Audio* instance = new Audio();
    return instance;
}

bool Audio::setBackend(AudioBackend* backend) {
    if (backend_) backend_->stop();
    // Cleared before the new start, so a backend that fails to start leaves none set.
    backend_ = nullptr;
    if (!backend) return true;
    if (!backend->start(mixer_)) return false;
    backend_ = backend;
    return true;
}

Audio::SoundFileLoad Audio::SoundFileLoad::load(const std::string& path) {
    // No sound short enough to be held decoded comes near this.
    constexpr size_t kLargestHeldFile = size_t(64) << 20;
    SoundFileLoad sound;
    WavLayout layout;
    // Two bytes per sample: a stereo sound reaches the limit of 1048576 bytes at 262144 frames.
    // When the probe fails, the file is read whole and the decoder decides.
    if (SoundStream::probe(path, layout, sound.error) &&
        static_cast<long>(layout.frames) * layout.channels * 2 >= kStreamFromBytes) {
        sound.streamed = true;
        return sound;
    }
    std::string bytes;
    if (readFileBounded(path, kLargestHeldFile, bytes) != ReadOutcome::Read) {
        sound.unreadable = true;
        return sound;
    }
    auto data = std::make_unique<SoundData>();
    if (decodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *data, sound.error))
        sound.data = std::move(data);
    return sound;
}

void Audio::prefetch(const std::vector<std::string>& files) {
    if (!backend_) return;
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        // Duplicates are dropped by resolved path; `find` resolves names the same way, so its
        // `take` asks with the same key.
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
    }
    prefetch_.start(std::move(paths), 1);
}

const Audio::LoadedSound& Audio::find(const char* file) {
    for (const LoadedSound& s : sounds_)
        if (s.file == file) return s;
    LoadedSound loaded;
    loaded.file = file;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    SoundFileLoad sound = prefetch_.take(path);
    if (sound.streamed) {
        loaded.streamPath = path;
    } else if (sound.unreadable) {
        logWarning("audio: cannot read the sound %s", file);
    } else if (!sound.data) {
        logWarning("audio: cannot play the sound %s: %s", file, sound.error.c_str());
    } else {
        loaded.data = std::move(sound.data);
    }
    // Failures are kept too, so a bad file is logged once and not tried again. The returned
    // reference holds until the next sound is added, as the vector may move its entries; the
    // decoded data stays at its address for the mixer.
    sounds_.push_back(std::move(loaded));
    return sounds_.back();
}

bool Audio::preload(const char* file) { return backend_ && find(file).usable(); }

VoiceId Audio::play(const char* file, const PlayParams& params) {
    if (!backend_ || !file) return 0;
    const LoadedSound& sound = find(file);
    if (!sound.usable()) return 0;
    VoiceId id = ++lastVoice_;
    if (sound.data) {
        if (!mixer_.play(id, sound.data.get(), params)) return 0;
    } else {
        std::string error;
        std::unique_ptr<SoundStream> stream = SoundStream::open(sound.streamPath, error);
        if (!stream) {
            logWarning("audio: cannot play the sound %s: %s", file, error.c_str());
            return 0;
        }
        // On refusal the local owner closes the stream. Otherwise ownership moves into the vector,
        // which leaves the address held by the mixer unchanged.
        if (!mixer_.play(id, stream.get(), params)) return 0;
        streams_.push_back(std::move(stream));
    }
    backend_->onPlay(file, params);
    return id;
}

void Audio::feedStreams() {
    // Released streams go first, so no read is spent on a voice that has ended.
    streams_.erase(std::remove_if(streams_.begin(), streams_.end(),
                                  [](const std::unique_ptr<SoundStream>& s) { return s->isReleased(); }),
                   streams_.end());
    for (auto& stream : streams_) stream->feed();
}

void Audio::stop(VoiceId voice, float fadeSeconds) {
    if (backend_ && voice) mixer_.stop(voice, fadeSeconds);
}

void Audio::fadeTo(VoiceId voice, float gain, float seconds) {
    if (backend_ && voice) mixer_.fadeTo(voice, gain, seconds);
}

void Audio::setPitch(VoiceId voice, float pitch) {
    if (backend_ && voice) mixer_.setPitch(voice, pitch);
}

void Audio::stopAll(float fadeSeconds) {
    if (backend_) mixer_.stopAll(fadeSeconds);
}

}  // namespace engine
