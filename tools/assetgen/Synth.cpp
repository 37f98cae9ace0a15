/*
 * Turns numbers into mono sample buffers and a finished buffer into a WAV file. Oscillator, Noise
 * and Biquad handle one sample per call and keep their running state in the object, so one
 * instance serves one continuous signal. adsr and strike keep nothing and only map a time to a
 * level. The buffer functions work in place, except reverb, which returns a new buffer. Mixing may
 * push samples past full scale, and writeWav clips them there, so normalise has to run before it.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/WavHeader.h"

namespace skykick::assetgen::synth {

double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

float Noise::next() {
    // xorshift32: quick, and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state is never zero, because the constructor replaces a zero seed and xorshift cannot
    // reach zero from another value. The largest state, 4294967295, lands exactly on 1.0.
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

namespace {

// Smooths the jump of a saw or square wave over one sample on each side, so
// high notes do not alias into whistles.
double polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    // Just after the jump the correction climbs from -1 to 0, just before it from 0 to 1.
    // Subtracted from a saw, it moves both sides of the jump to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

}  // namespace

float waveAt(Wave wave, double phase, double hz) {
    const double w = 2.0 * kPi * phase;
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(w));
        case Wave::Triangle: {
            double p = phase - std::floor(phase);
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        }
        case Wave::Saw: {
            double p = phase - std::floor(phase);
            return static_cast<float>((2.0 * p - 1.0 - polyBlep(p, hz / kRate)) * 0.8);
        }
        case Wave::Square: {
            double p = phase - std::floor(phase);
            // `q` is the phase half a period on, so it wraps where the square falls at 0.5 and
            // smooths that edge with the opposite sign.
            double q = p + 0.5 - std::floor(p + 0.5);
            double dt = hz / kRate;
            return static_cast<float>(((p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(q, dt)) * 0.7);
        }
    }
    return 0.f;
}

float Oscillator::next(double hz) {
    float v = waveAt(wave_, phase_, hz);
    phase_ += hz / kRate;
    // Wrapping keeps the phase small, so a long note loses no precision.
    phase_ -= std::floor(phase_);
    return v;
}

float adsr(double t, double attack, double decay, float sustain, double release, double held) {
    if (t < 0) return 0.f;
    auto level = [&](double u) -> double {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < held) return static_cast<float>(level(t));
    // The release starts from the level reached at `held`, so a note let go during its attack does
    // not jump. With attack 0.1 and held 0.05 that level is 0.5, and halfway through the release
    // it is 0.125.
    double r = (t - held) / release;
    return r >= 1.0 ? 0.f : static_cast<float>(level(held) * (1.0 - r) * (1.0 - r));
}

float strike(double t, double attack, double tau) {
    if (t < 0) return 0.f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}

void Biquad::set(double hz, double q) {
    // Stays below half the sample rate, where `alpha` would reach zero and then turn negative.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double w = 2.0 * kPi * hz / kRate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    double a0 = 1.0 + alpha;
    switch (kind_) {
        case Kind::LowPass:
            b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
            break;
        case Kind::HighPass:
            b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
            break;
        case Kind::BandPass:
            b0_ = alpha, b1_ = 0, b2_ = -alpha;
            break;
    }
    // Dividing by `a0` here spares process() the division. The past samples stay untouched, so a
    // sweep runs on without a break.
    b0_ /= a0, b1_ /= a0, b2_ /= a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

float Biquad::process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be shifted first, or `x2_` and `y2_` would receive the new sample.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
}

void mixInto(Buffer& into, const Buffer& source, long at, float gain) {
    if (at < 0) return;
    if (into.size() < static_cast<size_t>(at) + source.size()) into.resize(static_cast<size_t>(at) + source.size(), 0.f);
    for (size_t i = 0; i < source.size(); ++i) into[static_cast<size_t>(at) + i] += source[i] * gain;
}

Buffer reverb(const Buffer& dry, double roomSize, double damping, double tail) {
    // Comb lengths in frames, mutually prime-ish so the echoes do not ring.
    static const int kCombs[] = {1557, 1617, 1491, 1422};
    static const int kAllPasses[] = {556, 441};
    Buffer out(dry.size() + static_cast<size_t>(frames(tail)), 0.f);
    Buffer wet(out.size(), 0.f);
    for (int length : kCombs) {
        std::vector<float> line(static_cast<size_t>(length), 0.f);
        size_t at = 0;
        float low = 0.f;
        for (size_t i = 0; i < out.size(); ++i) {
            float input = i < dry.size() ? dry[i] : 0.f;
            // Read before the slot is overwritten, this is the sample from `length` frames ago.
            // Its damped copy is fed back, so `roomSize` has to stay below 1 for the echoes to die
            // away.
            float delayed = line[at];
            low = delayed * static_cast<float>(1 - damping) + low * static_cast<float>(damping);
            line[at] = input + low * static_cast<float>(roomSize);
            at = (at + 1) % line.size();
            wet[i] += delayed * 0.25f;
        }
    }
    for (int length : kAllPasses) {
        std::vector<float> line(static_cast<size_t>(length), 0.f);
        size_t at = 0;
        for (size_t i = 0; i < wet.size(); ++i) {
            float delayed = line[at];
            float input = wet[i];
            line[at] = input + delayed * 0.5f;
            wet[i] = delayed - input * 0.5f;
            at = (at + 1) % line.size();
        }
    }
    return wet;
}

void foldLoop(Buffer& buffer, long length) {
    if (length <= 0) return;
    // With length 100, frame 250 is added to frame 50. Targets lie below `length` and sources at
    // or above it, so nothing is added twice.
    for (size_t i = static_cast<size_t>(length); i < buffer.size(); ++i) buffer[i % static_cast<size_t>(length)] += buffer[i];
    buffer.resize(static_cast<size_t>(length), 0.f);
}

void normalise(Buffer& buffer, float peak) {
    float top = 0.f;
    for (float v : buffer) top = std::max(top, std::fabs(v));
    // A silent buffer stays as it is instead of being divided by zero.
    if (top <= 0.f) return;
    for (float& v : buffer) v *= peak / top;
}

void declick(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
    long in = std::min<long>(frames(fadeInSeconds), static_cast<long>(buffer.size()));
    long out = std::min<long>(frames(fadeOutSeconds), static_cast<long>(buffer.size()));
    for (long i = 0; i < in; ++i) buffer[static_cast<size_t>(i)] *= static_cast<float>(i) / in;
    for (long i = 0; i < out; ++i) buffer[buffer.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / out;
}

bool writeWav(const std::string& path, const Buffer& buffer) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(buffer.size() * 2);
    for (float v : buffer) {
        auto s = static_cast<int16_t>(std::lrint(std::clamp(v, -1.f, 1.f) * 32767.f));
        bytes.push_back(static_cast<uint8_t>(s & 0xff));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
    }
    auto header = engine::makeWavHeader(1, kRate, static_cast<uint32_t>(bytes.size()));
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
              std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a failed write,
    // and because buffered data may fail only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace skykick::assetgen::synth
