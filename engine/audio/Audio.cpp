#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

Audio* Audio::getInstance() {
    static Audio* instance = new Audio();
    return instance;
}

bool Audio::setBackend(AudioBackend* backend) {
    if (backend_) backend_->stop();
    backend_ = nullptr;
    if (!backend) return true;
    if (!backend->start(mixer_)) return false;
    backend_ = backend;
    return true;
}

const Audio::LoadedSound& Audio::find(const char* file) {
    for (const LoadedSound& s : sounds_)
        if (s.file == file) return s;
    LoadedSound loaded;
    loaded.file = file;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    WavLayout layout;
    std::string error;
    if (SoundStream::probe(path, layout, error) &&
        static_cast<long>(layout.frames) * layout.channels * 2 >= kStreamFromBytes) {
        loaded.streamPath = path;
    } else {
        std::vector<unsigned char> bytes;
        auto data = std::make_unique<SoundData>();
        if (!files->getFileData(path, bytes)) {
            logWarning("audio: cannot read the sound %s", file);
        } else if (!decodeWav(bytes.data(), bytes.size(), *data, error)) {
            logWarning("audio: cannot play the sound %s: %s", file, error.c_str());
        } else {
            loaded.data = std::move(data);
        }
    }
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
        if (!mixer_.play(id, stream.get(), params)) return 0;
        streams_.push_back(std::move(stream));
    }
    backend_->onPlay(file, params);
    return id;
}

void Audio::feedStreams() {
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
