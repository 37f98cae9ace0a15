/*
 * Carries requests from the game thread to a fixed set of voices and sums those voices into 16-bit
 * stereo. The public calls fill a `Request` and queue it; `mix` drains the queue through `apply`,
 * then adds the active voices block by block into a float buffer and limits the sum. Voices belong
 * to the mixing side alone, so they need no lock. What the threads share directly is the queue and
 * a few atomics, and a voice that ends releases its stream so that the owner may close it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this fraction of full scale the sum passes unchanged; above it a
// tanh knee bends it towards full scale, so a pile-up saturates smoothly.
constexpr float kLimiterKnee = 0.85f;

// The knee joins the straight part without a kink, since tanh has slope 1 at zero. A sum of
// exactly full scale gives over = 1, so 0.85 + 0.15 * 0.762 = 0.964, which is sample 31595.
int16_t limitToSample(float value) {
    float x = value / 32768.f;
    float magnitude = std::fabs(x);
    if (magnitude > kLimiterKnee) {
        float over = (magnitude - kLimiterKnee) / (1.f - kLimiterKnee);
        magnitude = kLimiterKnee + (1.f - kLimiterKnee) * std::tanh(over);
        x = x < 0 ? -magnitude : magnitude;
    }
    return static_cast<int16_t>(std::lrint(std::clamp(x * 32767.f, -32767.f, 32767.f)));
}

}  // namespace

// Both the targets and the current values start at 1; otherwise the first block would glide up
// from silence.
Mixer::Mixer() {
    for (auto& m : masterTarget_) m.store(1.f, std::memory_order_relaxed);
    masterNow_.fill(1.f);
}

bool Mixer::send(const Request& request) {
    if (requests_.push(request)) return true;
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool Mixer::play(VoiceId id, const SoundData* sound, const PlayParams& params) {
    // An empty sound is refused here because `mixVoice` computes its last frame as length - 1.
    if (!sound || sound->frameCount() == 0) return false;
    return sendPlay(id, sound, nullptr, params);
}

bool Mixer::play(VoiceId id, SoundStream* stream, const PlayParams& params) {
    if (!stream || stream->frameCount() == 0) return false;
    return sendPlay(id, nullptr, stream, params);
}

// One of `sound` and `stream` is set, the other null; the mixing side tells the two kinds apart by
// `stream`. Id 0 means "none" and is refused.
bool Mixer::sendPlay(VoiceId id, const SoundData* sound, SoundStream* stream, const PlayParams& params) {
    if (!id) return false;
    Request r;
    r.kind = RequestKind::Play;
    r.id = id;
    r.sound = sound;
    r.stream = stream;
    r.params = params;
    return send(r);
}

// `value` is the gain for Fade and the speed for Pitch; the two stop requests leave it at 0.
bool Mixer::send(RequestKind kind, VoiceId id, float value, float seconds) {
    Request r;
    r.kind = kind;
    r.id = id;
    r.value = value;
    r.seconds = seconds;
    return send(r);
}

bool Mixer::stop(VoiceId id, float fadeSeconds) { return send(RequestKind::Stop, id, 0.f, fadeSeconds); }

bool Mixer::fadeTo(VoiceId id, float gain, float seconds) { return send(RequestKind::Fade, id, gain, seconds); }

bool Mixer::setPitch(VoiceId id, float pitch) { return send(RequestKind::Pitch, id, pitch, 0.f); }

bool Mixer::stopAll(float fadeSeconds) { return send(RequestKind::StopAll, 0, 0.f, fadeSeconds); }

void Mixer::setMasterVolume(AudioBus bus, float volume) {
    masterTarget_[static_cast<int>(bus)].store(std::clamp(volume, 0.f, 1.f), std::memory_order_relaxed);
}

float Mixer::getMasterVolume(AudioBus bus) const {
    return masterTarget_[static_cast<int>(bus)].load(std::memory_order_relaxed);
}

int Mixer::activeVoiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.active && v.id == id) return &v;
    return nullptr;
}

Mixer::Voice& Mixer::freeOrStolenVoice() {
    for (Voice& v : voices_)
        if (!v.active) return v;
    // All busy: the quietest goes, the oldest of equally quiet ones. Music
    // and other loops are kept while any one-shot sound can make room.
    bool anyOneShot = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    Voice* victim = nullptr;
    for (Voice& v : voices_) {
        if (anyOneShot && v.loop) continue;
        // Compares the current gain, without the bus volume, so a voice at the start of its
        // fade-in counts as silent. `victim` ends up set: either a one-shot exists, or no voice is
        // skipped.
        if (!victim || v.gain < victim->gain || (v.gain == victim->gain && v.started < victim->started)) victim = &v;
    }
    return *victim;
}

void Mixer::startFade(Voice& voice, float gain, float seconds) {
    voice.target = std::max(0.f, gain);
    float frames = seconds * kSampleRate;
    // A fade shorter than one output frame jumps to its target, which also keeps the division away
    // from zero. From 1 to 0 over 0.5 seconds takes 22050 frames, a step of -1/22050.
    if (frames < 1.f) {
        voice.gain = voice.target;
        voice.gainStep = 0.f;
    } else {
        voice.gainStep = (voice.target - voice.gain) / frames;
    }
}

void Mixer::end(Voice& voice) {
    voice.active = false;
    // The release must be the last use of the stream, as the game thread may destroy it from then
    // on.
    if (voice.stream) voice.stream->release();
    voice.stream = nullptr;
}

void Mixer::apply(const Request& r) {
    switch (r.kind) {
        case RequestKind::Play: {
            Voice& v = freeOrStolenVoice();
            // A stolen voice is ended first so that its stream is released; the reset below would
            // lose the pointer.
            if (v.active) end(v);
            v = Voice();
            v.active = true;
            v.id = r.id;
            v.sound = r.sound;
            v.stream = r.stream;
            v.sampleRate = r.stream ? r.stream->sampleRate() : r.sound->sampleRate;
            // A 22050 Hz sound at pitch 1 advances 0.5 source frames per output frame, at pitch 2
            // a whole one. A negative pitch becomes 0, which holds the voice at its place.
            v.step = std::max(0.f, r.params.pitch) * static_cast<double>(v.sampleRate) / kSampleRate;
            float pan = std::clamp(r.params.pan, -1.f, 1.f);
            // Panning lowers the far side and leaves the near one at full: 0.5 gives left 0.5 and
            // right 1, the centre gives 1 and 1.
            v.left = pan <= 0.f ? 1.f : 1.f - pan;
            v.right = pan >= 0.f ? 1.f : 1.f + pan;
            v.loop = r.params.loop;
            v.bus = r.params.bus;
            v.started = ++startCounter_;
            v.gain = r.params.fadeInSeconds > 0.f ? 0.f : std::max(0.f, r.params.gain);
            startFade(v, r.params.gain, r.params.fadeInSeconds);
            break;
        }
        case RequestKind::Stop:
            if (Voice* v = find(r.id)) {
                v->stopAtTarget = true;
                startFade(*v, 0.f, r.seconds);
                // True at once for a stop without a fade and for a voice that is already silent;
                // other voices end in `mixVoice` when the fade arrives.
                if (v->gain <= 0.f) end(*v);
            }
            break;
        case RequestKind::Fade:
            if (Voice* v = find(r.id)) startFade(*v, r.value, r.seconds);
            break;
        case RequestKind::Pitch:
            if (Voice* v = find(r.id))
                v->step = std::max(0.f, r.value) * static_cast<double>(v->sampleRate) / kSampleRate;
            break;
        case RequestKind::StopAll:
            for (Voice& v : voices_) {
                if (!v.active) continue;
                v.stopAtTarget = true;
                startFade(v, 0.f, r.seconds);
                if (v.gain <= 0.f) end(v);
            }
            break;
    }
}

void Mixer::mixVoice(Voice& v, float* acc, int frames, const float* busStart, const float* busEnd) {
    const long length = v.stream ? v.stream->frameCount() : v.sound->frameCount();
    const bool stereo = (v.stream ? v.stream->channels() : v.sound->channels) == 2;
    const int bus = static_cast<int>(v.bus);
    const float busFrom = busStart[bus];
    const float busDelta = (busEnd[bus] - busFrom) / frames;
    // Positions are fixed point (32 fraction bits): cheaper than doubles per frame.
    const uint64_t step = static_cast<uint64_t>(v.step * kFixedOne);
    const uint64_t lastFrame = static_cast<uint64_t>(length - 1) << kFixedBits;
    uint64_t position = static_cast<uint64_t>(v.position * kFixedOne);
    // A streamed sound is read from a window of it: `base` turns a frame of
    // the current loop into the window's, where the next loop's first frame
    // follows the last one (`wrapNext`). Decoded sounds read their samples as
    // they are.
    const int16_t* s = nullptr;
    const SoundStream::Window* window = nullptr;
    long base = 0, wrapNext = 0;
    if (v.stream) {
        // The range of stream frames this block may touch, with one more for interpolation. From
        // position 10.5 at step 1, 256 frames need 10 to 267.
        const uint64_t first = v.loopStart + (position >> kFixedBits);
        const uint64_t last = v.loopStart + ((position + step * static_cast<uint64_t>(frames)) >> kFixedBits) + 1;
        window = v.stream->windowFor(first, last, mixingOnGameThread_.load(std::memory_order_relaxed));
        if (!window) {
            // Not read from the file yet (the game thread is late): the voice waits.
            v.stream->played(first);
            // Position and gain are left as they were, so sound and fades carry on from here in a
            // later block.
            return;
        }
        s = window->samples.data();
        // Signed, because the window may begin after the loop did: with the loop at 1000 and the
        // window at 1100, base is -100 and frame 150 is read at index 50.
        base = static_cast<long>(static_cast<int64_t>(v.loopStart) - static_cast<int64_t>(window->first));
        wrapNext = length;
    } else {
        s = v.sound->samples.data();
    }
    int i = 0;
    while (i < frames) {
        // A run of frames in which the gain moves evenly and the next source
        // frame exists, so the inner loop has no decisions left to make.
        int n = frames - i;
        if (v.gainStep != 0.f) {
            // Rounded up, the run may pass the target by part of a step; the gain is set exactly
            // on the target after the run.
            float toTarget = std::ceil((v.target - v.gain) / v.gainStep);
            n = std::min(n, std::max(1, static_cast<int>(toTarget)));
        }
        bool atEnd = position >= lastFrame;
        if (atEnd) {
            n = 1;
        } else if (step > 0) {
            // Rounded up, this counts the output frames that start before the last source frame.
            // With the last frame at 9, position 7.5 and step 1 there is room for two, at 7.5 and
            // 8.5; the next one, at 9.5, is handled alone as `atEnd`.
            uint64_t frameRoom = (lastFrame - position + step - 1) / step;
            if (frameRoom < static_cast<uint64_t>(n)) n = static_cast<int>(frameRoom);
        }
        float gain = v.gain;
        const float gainStep = v.gainStep;
        float busGain = busFrom + busDelta * i;
        const float gl = v.left, gr = v.right;
        float* out = acc + 2 * i;
        for (int k = 0; k < n; ++k) {
            long index = base + static_cast<long>(position >> kFixedBits);
            // Past the last frame a loop blends into its first frame, while a one-shot blends with
            // itself and so holds its last sample.
            long next = atEnd ? (v.loop ? base + wrapNext : index) : index + 1;
            float frac = static_cast<float>(position & (kFixedOne - 1)) * (1.f / kFixedOne);
            float l, r;
            if (!stereo) {
                float a = s[index];
                l = r = a + (s[next] - a) * frac;
            } else {
                float la = s[2 * index], ra = s[2 * index + 1];
                l = la + (s[2 * next] - la) * frac;
                r = ra + (s[2 * next + 1] - ra) * frac;
            }
            float g = gain * busGain;
            out[2 * k] += l * g * gl;
            out[2 * k + 1] += r * g * gr;
            gain += gainStep;
            busGain += busDelta;
            position += step;
        }
        i += n;
        v.gain = gain;
        // The small tolerance absorbs rounding in the repeated additions. Clearing the step marks
        // the fade as finished, which the stop test below relies on.
        if (v.gainStep != 0.f &&
            ((v.gainStep > 0.f && v.gain >= v.target - 1e-6f) || (v.gainStep < 0.f && v.gain <= v.target + 1e-6f))) {
            v.gain = v.target;
            v.gainStep = 0.f;
        }
        if (v.stopAtTarget && v.gainStep == 0.f && v.gain <= 0.f) {
            end(v);
            return;
        }
        const uint64_t soundEnd = static_cast<uint64_t>(length) << kFixedBits;
        if (position >= soundEnd) {
            if (!v.loop) {
                end(v);
                return;
            }
            // A fast or very short loop can pass its end more than once in one step, hence the
            // division. With length 10, position 10.5 becomes 0.5 and `loopStart` grows by 10, so
            // `base` must follow to keep reading the same window.
            const uint64_t loops = position / soundEnd;
            position %= soundEnd;
            if (window) {
                v.loopStart += loops * static_cast<uint64_t>(length);
                base = static_cast<long>(static_cast<int64_t>(v.loopStart) - static_cast<int64_t>(window->first));
            }
        }
    }
    v.position = static_cast<double>(position) / kFixedOne;
    if (v.stream) v.stream->played(v.loopStart + (position >> kFixedBits));
}

void Mixer::mix(int16_t* out, int frames) {
    Request r;
    while (requests_.pop(r)) apply(r);
    // Tested after the queue is drained, so requests made during a pause still take effect and do
    // not pile up.
    if (isPaused()) {
        std::fill(out, out + static_cast<long>(frames) * kChannels, int16_t(0));
        return;
    }
    float acc[kBlockFrames * kChannels];
    while (frames > 0) {
        int n = std::min(frames, kBlockFrames);
        std::fill(acc, acc + n * kChannels, 0.f);
        float busStart[kAudioBusCount], busEnd[kAudioBusCount];
        for (int b = 0; b < kAudioBusCount; ++b) {
            busStart[b] = masterNow_[b];
            busEnd[b] = masterTarget_[b].load(std::memory_order_relaxed);
            // The next block starts from the volume this one ends on. All voices of a bus share
            // the same ramp: 1 to 0 over a full block falls by 1/256 per frame.
            masterNow_[b] = busEnd[b];
        }
        for (Voice& v : voices_)
            if (v.active) mixVoice(v, acc, n, busStart, busEnd);
        for (int i = 0; i < n * kChannels; ++i) out[i] = limitToSample(acc[i]);
        out += n * kChannels;
        frames -= n;
    }
}

}  // namespace engine
