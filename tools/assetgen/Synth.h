#pragma once

// Small building blocks for the generated sounds: oscillators, noise,
// envelopes, filters and a room reverb over mono float buffers at 44.1 kHz
// (1.0 = full scale). Everything is deterministic: noise comes from a seeded
// generator of its own, so the same build writes the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace skykick::assetgen::synth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

/// Frames in `seconds`.
inline long frames(double seconds) { return static_cast<long>(seconds * kRate + 0.5); }

/// Frequency of a MIDI note (69 = A4 = 440 Hz).
double noteHz(double midi);

/// A seeded white-noise source in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float next();

private:
    uint32_t state_;
};

/// Waveforms of one period, phase in [0, 1).
enum class Wave { Sine, Triangle, Saw, Square };
/// One sample of a waveform at `hz`; saw and square edges are smoothed
/// (polyBLEP) so high notes do not alias.
float waveAt(Wave wave, double phase, double hz);

/// An oscillator whose frequency may change every frame.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}
    float next(double hz);

private:
    Wave wave_;
    double phase_;
};

/// Attack-decay-sustain-release level at time `t` of a note held `held` seconds.
float adsr(double t, double attack, double decay, float sustain, double release, double held);
/// A percussive level: a linear rise over `attack`, then e^(-t/tau).
float strike(double t, double attack, double tau);

/// A two-pole filter (the usual audio-cookbook biquad).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double hz, double q) : kind_(kind) { set(hz, q); }
    /// Moves the corner frequency (cheap enough to call every frame).
    void set(double hz, double q);
    float process(float x);

private:
    Kind kind_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Adds `source` × gain into `into` from frame `at` on, growing `into` if needed.
void mixInto(Buffer& into, const Buffer& source, long at, float gain = 1.f);
/// A Schroeder room (four combs, two all-passes); returns the wet signal only,
/// `tail` seconds longer than the input.
Buffer reverb(const Buffer& dry, double roomSize, double damping, double tail);
/// Folds everything past `length` frames back onto the start, so a loop's
/// echoes and decays run on into its beginning, and cuts it to `length`.
void foldLoop(Buffer& buffer, long length);
/// Scales the buffer so its largest magnitude is `peak`.
void normalise(Buffer& buffer, float peak);
/// Short fades at both ends against clicks.
void declick(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);

/// Writes a 16-bit mono WAV at 44.1 kHz; false with a line on stderr on failure.
bool writeWav(const std::string& path, const Buffer& buffer);

}  // namespace skykick::assetgen::synth
