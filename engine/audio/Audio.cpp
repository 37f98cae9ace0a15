#include "engine/audio/Audio.h"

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

const SoundData* Audio::find(const char* file) {
    for (const LoadedSound& s : sounds_)
        if (s.file == file) return s.data.get();
    LoadedSound loaded;
    loaded.file = file;
    FileUtils* files = FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    std::string path = files->fullPathForFilename(file);
    auto data = std::make_unique<SoundData>();
    std::string error;
    if (!files->getFileData(path, bytes)) {
        logWarning("audio: cannot read the sound %s", file);
    } else if (!decodeWav(bytes.data(), bytes.size(), *data, error)) {
        logWarning("audio: cannot play the sound %s: %s", file, error.c_str());
    } else {
        loaded.data = std::move(data);
    }
    sounds_.push_back(std::move(loaded));
    return sounds_.back().data.get();
}

bool Audio::preload(const char* file) { return backend_ && find(file) != nullptr; }

VoiceId Audio::play(const char* file, const PlayParams& params) {
    if (!backend_ || !file) return 0;
    const SoundData* sound = find(file);
    if (!sound) return 0;
    VoiceId id = ++lastVoice_;
    if (!mixer_.play(id, sound, params)) return 0;
    backend_->onPlay(file, params);
    return id;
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
