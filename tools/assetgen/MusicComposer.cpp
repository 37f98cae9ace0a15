/*
 * Synthesises two looping pieces of music from scores written in the code. Each instrument
 * function returns a buffer with one note or hit, and the loops walk a Song bar by bar, turn
 * chords and melody into notes and add each one at the frame that Song::at() gives. Bass and drums
 * collect in a dry buffer; pads, plucks and melody collect in a wet one that also feeds the
 * reverb. finishLoop() joins the two and closes the loop. Noise seeds count up from a fixed
 * number, so successive hits differ while a rerun uses the same seeds.
 */
#include "tools/assetgen/MusicComposer.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace skykick::assetgen {

using namespace synth;

namespace {

// --- instruments: each returns one note, `held` seconds long plus its release

// A plucked string (Karplus-Strong): a burst of noise in a delay line that
// filters itself into a tone.
Buffer pluck(double hz, double held, float brightness, uint32_t seed) {
    Buffer out(static_cast<size_t>(frames(held + 1.2)));
    // The line's length sets the pitch: at 44100 frames a second, 441 Hz would need 100 samples.
    // The minimum of two keeps line[at] and its neighbour separate cells.
    size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / hz + 0.5));
    std::vector<float> line(period);
    Noise noise(seed);
    float low = 0.f;
    for (float& v : line) {
        // A one-pole low-pass on the noise: brightness 1 would leave it as it is, and smaller
        // values start the string duller.
        low += brightness * (noise.next() - low);
        v = low;
    }
    size_t at = 0;
    const long release = frames(held);
    for (size_t i = 0; i < out.size(); ++i) {
        float now = line[at];
        float next = line[(at + 1) % period];
        // After the note's length the string is damped.
        float decay = static_cast<long>(i) < release ? 0.996f : 0.97f;
        // Averaging neighbours wears down the high partials first. Each cell is rewritten once per
        // period, so the decay counts per period and high notes fade sooner: 100 periods at 0.996
        // leave about 0.67 of the level, at 0.97 about 0.05, before the averaging's own loss.
        line[at] = decay * 0.5f * (now + next);
        at = (at + 1) % period;
        out[i] = now;
    }
    return out;
}

// A soft pad: three detuned saws through a gentle low-pass.
Buffer pad(double hz, double held) {
    Buffer out(static_cast<size_t>(frames(held + 0.8)), 0.f);
    // The copies drift against each other, which gives the movement: a 200 Hz note sounds at
    // 199.2, 200 and 201 Hz. The division by 3 below keeps their sum near the level of one.
    for (double detune : {0.996, 1.0, 1.005}) {
        Oscillator osc(Wave::Saw, detune);
        Biquad filter(Biquad::Kind::LowPass, 1100, 0.6);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            out[i] += filter.process(osc.next(hz * detune)) * adsr(t, 0.35, 0.5, 0.8f, 0.7, held) / 3.f;
        }
    }
    return out;
}

Buffer bass(double hz, double held, float drive) {
    Buffer out(static_cast<size_t>(frames(held + 0.1)));
    Oscillator body(Wave::Sine), edge(Wave::Saw);
    Biquad filter(Biquad::Kind::LowPass, 600, 0.9);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float env = adsr(t, 0.005, 0.12, 0.7f, 0.06, held);
        float v = body.next(hz) + drive * filter.process(edge.next(hz));
        // The envelope is applied after tanh, so the amount of saturation stays the same while the
        // note fades.
        out[i] = std::tanh(1.2f * v) * env;
    }
    return out;
}

Buffer lead(double hz, double held, Wave wave) {
    Buffer out(static_cast<size_t>(frames(held + 0.25)));
    Oscillator a(wave), b(Wave::Triangle);
    Biquad filter(Biquad::Kind::LowPass, 2600, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato waits 0.15 s and reaches its full depth of 0.5% at 0.35 s, so short notes stay
        // straight; at 0.25 s it is at half depth.
        double vibrato = 1.0 + 0.005 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, std::max(0.0, t - 0.15) / 0.2);
        float env = adsr(t, 0.01, 0.15, 0.75f, 0.2, held);
        out[i] = filter.process(0.6f * a.next(hz * vibrato) + 0.4f * b.next(hz * 2 * vibrato)) * env;
    }
    return out;
}

Buffer bellNote(double hz, double held) {
    Buffer out(static_cast<size_t>(frames(held + 1.0)), 0.f);
    const double ratios[] = {1.0, 2.0, 3.0, 4.07};
    const float gains[] = {1.f, 0.3f, 0.12f, 0.06f};
    // Higher partials are quieter and die sooner, with decay times of 0.5, 0.25, 0.17 and 0.125 s.
    // The length held only sizes the buffer; it does not change the decay.
    for (int p = 0; p < 4; ++p) {
        Oscillator osc(Wave::Sine);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            out[i] += osc.next(hz * ratios[p]) * gains[p] * strike(t, 0.004, 0.5 / (1 + p));
        }
    }
    return out;
}

Buffer drumKick(float level) {
    Buffer out(static_cast<size_t>(frames(0.3)));
    Oscillator osc(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch drops from 130 Hz towards 45 Hz, passing about 76 Hz after 0.03 s; that fast
        // fall makes the thump.
        out[i] = osc.next(45 + 85 * std::exp(-t / 0.03)) * strike(t, 0.001, 0.11) * level;
    }
    return out;
}

Buffer drumSnare(float level, uint32_t seed) {
    Buffer out(static_cast<size_t>(frames(0.25)));
    Noise noise(seed);
    Biquad band(Biquad::Kind::BandPass, 1900, 0.8);
    Oscillator tone(Wave::Triangle);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The noise outlasts the 190 Hz tone, so the tone colours just the start of the hit.
        out[i] = (band.process(noise.next()) * 1.4f * strike(t, 0.001, 0.07) + 0.4f * tone.next(190) * strike(t, 0.001, 0.04)) *
                 level;
    }
    return out;
}

Buffer drumHat(float level, double tau, uint32_t seed) {
    Buffer out(static_cast<size_t>(frames(0.12)));
    Noise noise(seed);
    Biquad high(Biquad::Kind::HighPass, 7500, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[i] = high.process(noise.next()) * strike(t, 0.0005, tau) * level;
    }
    return out;
}

// --- writing it down

struct Chord {
    int root;  ///< MIDI note of the root, in the octave from C3
    bool minor;
    // The third is 3 semitones up in a minor chord and 4 in a major one: A minor gives 57, 60, 64
    // and C major 48, 52, 55.
    std::vector<int> tones() const { return {root, root + (minor ? 3 : 4), root + 7}; }
};

constexpr int C = 48, D = 50, E = 52, F = 53, G = 55, A = 57, Bb = 58;

// A melody bar as "note:beats" pairs ("r" rests), e.g. "72:1 r:0.5 74:0.5".
struct Note {
    double beat;
    int midi;
    double beats;
};
// Reads the pairs in order and keeps a running beat. Each token needs a colon with a number after
// it, and an empty text gives no notes.
std::vector<Note> parseBar(const std::string& text) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    double beat = 0;
    while (in >> token) {
        size_t colon = token.find(':');
        double length = std::stod(token.substr(colon + 1));
        std::string pitch = token.substr(0, colon);
        if (pitch != "r") notes.push_back({beat, std::stoi(pitch), length});
        // Rests move the beat too: "72:1 r:0.5 74:0.5" puts its notes at beats 0 and 1.5.
        beat += length;
    }
    return notes;
}

// A score in bars of four beats. The loops index melody by bar number, so it needs an entry for
// every chord in bars, even an empty one.
struct Song {
    double bpm;
    std::vector<Chord> bars;
    std::vector<std::string> melody;  ///< one entry per bar ("" = none)
    double beatSeconds() const { return 60.0 / bpm; }
    double barSeconds() const { return 4 * beatSeconds(); }
    // Counted from the song's start and not from the last note, so rounding to frames does not add
    // up. At 120 bpm, bar 3 beat 2 falls at 7 s.
    long at(int bar, double beat) const { return frames(bar * barSeconds() + beat * beatSeconds()); }
};

// Renders the loop with a few seconds of tail, sends the tonal parts through
// the room, folds the tail onto the start and evens the level.
Buffer finishLoop(Buffer dry, Buffer wetSend, double seconds, float roomLevel) {
    // The order matters: the reverb tail has to be in the mix before the fold wraps it round, and
    // the level comes last because folding adds sound to the start.
    Buffer room = reverb(wetSend, 0.82, 0.45, 3.0);
    mixInto(dry, wetSend, 0);
    mixInto(dry, room, 0, roomLevel);
    foldLoop(dry, frames(seconds));
    normalise(dry, 0.6f);
    return dry;
}

}  // namespace

// Sixteen bars at 100 bpm last 38.4 s. The fold point comes from seconds and not from the song, so
// a change of tempo or bar count needs a matching length from the caller.
Buffer MusicComposer::menuLoop(double seconds) {
    const Song song{100,
                    {{F, false}, {A, true}, {Bb, false}, {C, false}, {F, false}, {A, true},  {Bb, false}, {C, false},
                 {D, true},  {Bb, false}, {F, false}, {C, false}, {Bb, false}, {C, false}, {D, true},   {C, false}},
                    {"", "", "", "",
                   "72:1 77:1 76:1 72:1", "76:1.5 74:0.5 72:2", "70:1 74:1 77:1 74:1", "76:2 r:1 72:1",
                   "74:1 77:1 81:1.5 79:0.5", "77:1 74:1 70:2", "72:1 77:1 81:1 79:1", "79:3 r:1",
                   "77:1 76:0.5 74:0.5 77:1 74:1", "76:1 79:1 76:1 72:1", "74:1.5 72:0.5 69:1 74:1", "72:2 r:2"}};
    Buffer dry, wet;
    const double beat = song.beatSeconds();
    uint32_t seed = 100;
    for (int bar = 0; bar < static_cast<int>(song.bars.size()); ++bar) {
        const Chord& chord = song.bars[static_cast<size_t>(bar)];
        std::vector<int> tones = chord.tones();
        // Held for 95% of the bar, the pad's release still sounds under the next chord and hides
        // the change.
        for (int t : tones) mixInto(wet, pad(noteHz(t + 12), song.barSeconds() * 0.95), song.at(bar, 0), 0.16f);
        // Bass on beats one and three.
        mixInto(dry, bass(noteHz(chord.root - 12), beat * 1.8, 0.15f), song.at(bar, 0), 0.45f);
        // Odd bars, counted from 0, take the fifth here: over A the bass plays 45, then 52.
        mixInto(dry, bass(noteHz(chord.root - 12 + (bar % 2 ? 7 : 0)), beat * 1.8, 0.15f), song.at(bar, 2), 0.4f);
        // Plucked eighths up and down the chord over two octaves.
        const int pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int i = 0; i < 8; ++i) {
            int step = pattern[i];
            // Steps past 2 wrap to the next octave of the chord. For F major (53, 57, 60), steps 0
            // to 4 give 65, 69, 72, 77, 81.
            int note = tones[static_cast<size_t>(step % 3)] + 12 * (1 + step / 3);
            mixInto(wet, pluck(noteHz(note), beat * 0.5, 0.5f, ++seed), song.at(bar, 0.5 * i), 0.2f);
        }
        // A soft heartbeat and a shaker.
        mixInto(dry, drumKick(0.45f), song.at(bar, 0));
        mixInto(dry, drumKick(0.3f), song.at(bar, 2));
        for (int i = 0; i < 8; ++i) mixInto(dry, drumHat(i % 2 ? 0.09f : 0.05f, 0.025, ++seed), song.at(bar, 0.5 * i));
        for (const Note& n : parseBar(song.melody[static_cast<size_t>(bar)]))
            mixInto(wet, bellNote(noteHz(n.midi), n.beats * beat), song.at(bar, n.beat), 0.3f);
    }
    return finishLoop(dry, wet, seconds, 0.35f);
}

// Sixteen bars at 120 bpm last 32 s, and seconds has to match that as in menuLoop().
Buffer MusicComposer::playLoop(double seconds) {
    const Song song{120,
                    {{A, true}, {F, false}, {C, false}, {G, false}, {A, true}, {F, false}, {C, false}, {G, false},
                 {F, false}, {G, false}, {E, true}, {A, true}, {F, false}, {G, false}, {A, true}, {E, false}},
                    {"", "", "", "",
                   "76:0.5 76:0.5 r:0.5 72:0.5 74:1 76:1", "77:1 76:0.5 74:0.5 72:2",
                   "79:0.5 79:0.5 r:0.5 76:0.5 72:1 76:1", "74:3 r:1",
                   "72:0.5 74:0.5 77:1 81:1 79:1", "79:0.5 77:0.5 76:1 74:1 71:1", "76:1 79:1 83:1.5 81:0.5", "81:3 r:1",
                   "81:0.5 79:0.5 77:1 76:0.5 74:0.5 72:1", "74:0.5 76:0.5 79:1 74:1 71:1", "72:1 76:1 81:1 79:1",
                   "80:2 76:1 71:1"}};
    Buffer dry, wet;
    const double beat = song.beatSeconds();
    uint32_t seed = 500;
    for (int bar = 0; bar < static_cast<int>(song.bars.size()); ++bar) {
        const Chord& chord = song.bars[static_cast<size_t>(bar)];
        std::vector<int> tones = chord.tones();
        for (int t : tones) mixInto(wet, pad(noteHz(t + 12), song.barSeconds() * 0.95), song.at(bar, 0), 0.08f);
        // Driving eighths in the bass, the octave on the off-beats.
        for (int i = 0; i < 8; ++i)
            mixInto(dry, bass(noteHz(chord.root - 12 + (i % 2 ? 12 : 0)), beat * 0.4, 0.45f), song.at(bar, 0.5 * i), 0.32f);
        // A sixteenth-note arpeggio, rising then falling.
        const int pattern[] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3};
        for (int i = 0; i < 16; ++i) {
            int step = pattern[i];
            int note = tones[static_cast<size_t>(step % 3)] + 12 * (1 + step / 3);
            // The arpeggio is louder in the first four bars, which have no melody, and steps back
            // once the lead enters.
            mixInto(wet, pluck(noteHz(note), beat * 0.22, 0.6f, ++seed), song.at(bar, 0.25 * i), bar < 4 ? 0.2f : 0.15f);
        }
        // Drums: kick on every beat, snare on two and four, hats between.
        for (int b = 0; b < 4; ++b) mixInto(dry, drumKick(0.8f), song.at(bar, b));
        mixInto(dry, drumSnare(0.45f, ++seed), song.at(bar, 1));
        mixInto(dry, drumSnare(0.45f, ++seed), song.at(bar, 3));
        // An extra snare on the last off-beat of every fourth bar leads into the next group of
        // four.
        if (bar % 4 == 3) mixInto(dry, drumSnare(0.3f, ++seed), song.at(bar, 3.5));
        for (int i = 0; i < 8; ++i)
            mixInto(dry, drumHat(i % 2 ? 0.1f : 0.045f, i % 2 ? 0.04 : 0.015, ++seed), song.at(bar, 0.5 * i));
        // The lead holds 90% of each written length, so repeated notes are struck apart while the
        // release bridges the gap.
        for (const Note& n : parseBar(song.melody[static_cast<size_t>(bar)]))
            mixInto(wet, lead(noteHz(n.midi), n.beats * beat * 0.9, Wave::Square), song.at(bar, n.beat), 0.2f);
    }
    return finishLoop(dry, wet, seconds, 0.25f);
}

}  // namespace skykick::assetgen
