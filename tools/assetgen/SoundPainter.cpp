/*
 * Synthesises the game's sound effects sample by sample and picks the right one by file name.
 * Small voices (thump, bell, brass, noiseSweep, glide) each fill a buffer; an effect layers
 * several with mixInto, may add reverb through withRoom, and ends in finish, which sets length and
 * level. The fire loop does its own ending instead. Oscillators and filters carry state from one
 * sample to the next, so each voice makes its own and runs through time in order. Noise gets fixed
 * seeds, and music is passed on to MusicComposer.
 */
#include "tools/assetgen/SoundPainter.h"

#include <cmath>
#include <functional>
#include <map>

#include "tools/assetgen/MusicComposer.h"

namespace skykick::assetgen {

using namespace synth;

namespace {

// A thump: a sine falling from `fromHz` to `toHz` (the ball's body), with a
// short soft click of filtered noise for the contact.
Buffer thump(double seconds, double fromHz, double toHz, double tau, float click, uint32_t seed) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    Oscillator body(Wave::Sine);
    Oscillator overtone(Wave::Triangle);
    Noise noise(seed);
    Biquad contact(Biquad::Kind::BandPass, 1800, 0.9);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch drops exponentially with a 35 ms time constant, whatever the length: from 210
        // to 80 Hz it passes about 128 Hz at 35 ms.
        double hz = toHz + (fromHz - toHz) * std::exp(-t / 0.035);
        float level = strike(t, 0.002, tau);
        // The overtone sits slightly off the octave (2.01) and gets 0.4 of the body's tau.
        float v = body.next(hz) * level + 0.25f * overtone.next(hz * 2.01) * strike(t, 0.001, tau * 0.4);
        v += click * contact.process(noise.next()) * strike(t, 0.0005, 0.012);
        out[i] = v;
    }
    return out;
}

// A bell: inharmonic partials, each fading at its own pace.
Buffer bell(double seconds, double hz, double tau, uint32_t /*seed*/ = 0) {
    struct Partial {
        double ratio;
        float gain;
        double tauScale;
    };
    static const Partial kPartials[] = {{1.0, 1.f, 1.0}, {2.0, 0.35f, 0.6}, {2.76, 0.25f, 0.45},
                                        {5.4, 0.12f, 0.25}, {8.93, 0.05f, 0.15}};
    Buffer out(static_cast<size_t>(frames(seconds)), 0.f);
    for (const Partial& p : kPartials) {
        // A sampled sine must stay below half the rate; 0.45 leaves a margin. High bells therefore
        // lose their upper partials rather than their pitch.
        if (hz * p.ratio > kRate * 0.45) continue;  // would fold back as a whistle
        Oscillator osc(Wave::Sine);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The gains add up to 1.77, so a bell can exceed 1 before the effect's final
            // levelling.
            out[i] += osc.next(hz * p.ratio) * p.gain * strike(t, 0.002, tau * p.tauScale);
        }
    }
    return out;
}

// A soft brass-like note: a saw through a low-pass that opens with the attack.
Buffer brass(double seconds, double hz, double held) {
    Buffer out(static_cast<size_t>(frames(seconds)), 0.f);
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.3);
    Biquad filter(Biquad::Kind::LowPass, 800, 0.8);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float env = adsr(t, 0.015, 0.12, 0.7f, 0.18, held);
        // The corner follows the envelope, from 500 Hz at silence to 4000 Hz at full level, so
        // louder moments are also brighter.
        filter.set(500 + 3500 * env, 0.9);
        // The vibrato swings the pitch by 0.4 percent, 5.5 times a second, and grows in over the
        // first 0.2 s so the attack starts in tune.
        double vibrato = 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.2);
        // The second saw runs 0.4 percent sharp, so the pair beats slowly: about 1.8 times a
        // second at 440 Hz.
        out[i] = filter.process(0.5f * (a.next(hz * vibrato) + b.next(hz * 1.004 * vibrato))) * env;
    }
    return out;
}

// Filtered noise with its own level and corner frequency over time.
Buffer noiseSweep(double seconds, Biquad::Kind kind, double q, uint32_t seed,
                  const std::function<double(double)>& cornerHz, const std::function<float(double)>& level) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    Noise noise(seed);
    Biquad filter(kind, cornerHz(0), q);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The corner is renewed once per 32 samples to save work, while level is asked for every
        // sample. Both functions get seconds from the start of this buffer, not of the effect it
        // is mixed into.
        if (i % 32 == 0) filter.set(cornerHz(t), q);
        out[i] = filter.process(noise.next()) * level(t);
    }
    return out;
}

// A sine gliding between two pitches.
Buffer glide(double seconds, double fromHz, double toHz, double glideSeconds, const std::function<float(double)>& level,
             Wave wave = Wave::Sine) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    Oscillator osc(wave);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = std::min(1.0, t / glideSeconds);
        // Interpolates the ratio, so equal times cover equal musical intervals: 330 to 990 Hz is
        // at about 572 Hz halfway. Both pitches must be above zero. After glideSeconds, u stays at
        // 1 and the pitch holds at toHz.
        double hz = fromHz * std::pow(toHz / fromHz, u);
        out[i] = osc.next(hz) * level(t);
    }
    return out;
}

// Takes the hiss off noise above `hz`.
void soften(Buffer& buffer, double hz) {
    Biquad filter(Biquad::Kind::LowPass, hz, 0.7);
    for (float& v : buffer) v = filter.process(v);
}

// Lays a reverberated copy, scaled by wet, over the full dry sound. Effects call it before finish,
// so that the tail counts towards the final length and level.
Buffer withRoom(const Buffer& dry, float wet, double room = 0.78) {
    Buffer out = dry;
    Buffer tail = reverb(dry, room, 0.4, 0.0);
    mixInto(out, tail, 0, wet);
    return out;
}

// The order matters: cutting to length first means the level is set on what is kept, and declick
// comes last because the cut may fall in the middle of a wave.
void finish(Buffer& out, double seconds, float peak) {
    out.resize(static_cast<size_t>(frames(seconds)), 0.f);
    normalise(out, peak);
    declick(out, 0.0005, 0.02);
}

// --- the effects

Buffer kick(double s) {
    Buffer out = thump(s, 210, 80, 0.08, 0.5f, 11);
    // The slap of the ball's skin, in the middle of the range a phone's
    // small speaker plays, so the kick is heard there too.
    mixInto(out, noiseSweep(s, Biquad::Kind::BandPass, 1.2, 19, [](double t) { return 900 - 1500 * t; },
                            [](double t) { return 0.9f * strike(t, 0.001, 0.022); }),
            0);
    finish(out, s, 0.8f);
    return out;
}

Buffer kickSuper(double s) {
    Buffer out = thump(s, 150, 48, 0.12, 0.4f, 12);
    // A rising shimmer: two detuned sines climbing an octave and a fifth.
    for (double detune : {1.0, 1.5}) {
        // The second voice runs a fifth above the first, 495 to 1485 Hz against 330 to 990. Its
        // envelope's clock starts 30 ms in, behind the thump.
        Buffer shine = glide(s, 330 * detune, 990 * detune, 0.45, [](double t) {
            return 0.18f * strike(t - 0.03, 0.05, 0.25);
        }, Wave::Triangle);
        mixInto(out, shine, 0);
    }
    mixInto(out, noiseSweep(s, Biquad::Kind::BandPass, 2.0, 13, [](double t) { return 800 + 5000 * t; },
                            [](double t) { return 0.25f * strike(t, 0.08, 0.2); }),
            0);
    out = withRoom(out, 0.25f);
    finish(out, s, 0.8f);
    return out;
}

Buffer kickRocket(double s) {
    Buffer out = thump(s, 120, 36, 0.35, 0.5f, 14);
    // The launch: a roar whose brightness rises, then fades into the sky.
    mixInto(out, noiseSweep(s, Biquad::Kind::LowPass, 0.9, 15, [](double t) { return 250 + 5000 * t * t; },
                            [s](double t) {
                                // The level climbs for 80 ms, then falls with the square of the
                                // time left, reaching zero exactly at s. Halfway through a longer
                                // sound it is 0.7 * 0.25, or 0.175.
                                float rise = static_cast<float>(std::min(1.0, t / 0.08));
                                float fall = static_cast<float>(std::max(0.0, 1.0 - t / s));
                                return 0.7f * rise * fall * fall;
                            }),
            0);
    out = withRoom(out, 0.2f);
    finish(out, s, 0.85f);
    return out;
}

Buffer kickBurst(double s) {
    Buffer out = thump(s, 190, 60, 0.1, 0.45f, 16);
    // A bright crack and a scatter of sparkles.
    Buffer crack = noiseSweep(s, Biquad::Kind::HighPass, 0.7, 17, [](double) { return 2500.0; },
                              [](double t) { return 0.3f * strike(t, 0.001, 0.04); });
    soften(crack, 8000);
    mixInto(out, crack, 0);
    Noise pick(18);
    for (int i = 0; i < 7; ++i) {
        // For noise within -1..1 the jitter is at most 20 ms, which the leading 0.02 absorbs, so
        // the first sparkle cannot start before zero.
        double at = 0.02 + 0.06 * i + 0.02 * pick.next();
        // Time and pitch draw in turn from the same stream, so an extra draw here would change
        // every later sparkle. The i % 3 term lifts the base note by 0, 4 or 8 semitones.
        double hz = noteHz(84 + 12 * std::fabs(pick.next()) + (i % 3) * 4);
        // Each sparkle is quieter than the one before, from 0.12 down to 0.03 for the seventh.
        mixInto(out, bell(0.3, hz, 0.08), frames(at), 0.12f * (1.f - i / 8.f));
    }
    out = withRoom(out, 0.3f);
    finish(out, s, 0.8f);
    return out;
}

Buffer coin(double s) {
    // Two quick notes a fourth apart, bright and round.
    Buffer out(static_cast<size_t>(frames(s)), 0.f);
    mixInto(out, bell(s, noteHz(83), 0.06), 0, 0.7f);  // B5
    mixInto(out, bell(s, noteHz(88), 0.16), frames(0.07), 1.f);  // E6
    out = withRoom(out, 0.15f);
    finish(out, s, 0.7f);
    return out;
}

Buffer bomb(double s) {
    Buffer out = noiseSweep(s, Biquad::Kind::LowPass, 0.8, 21, [](double t) { return 200 + 5000 * std::exp(-t / 0.12); },
                            [](double t) { return strike(t, 0.002, 0.35); });
    mixInto(out, glide(s, 90, 32, 0.5, [](double t) { return 0.9f * strike(t, 0.003, 0.4); }), 0);
    // tanh keeps samples within -1..1 and bends loud ones most: 0.1 becomes about 0.18, but 1.0
    // only 0.95. It runs before the reverb, so the room echoes the grit without being distorted
    // itself.
    for (float& v : out) v = std::tanh(1.8f * v);  // a little grit
    out = withRoom(out, 0.25f);
    finish(out, s, 0.85f);
    return out;
}

Buffer clockPickup(double s) {
    Buffer out(static_cast<size_t>(frames(s)), 0.f);
    // Tick, tock, then a clear ding.
    for (int i = 0; i < 2; ++i) {
        double hz = i == 0 ? 3200 : 2300;
        // A band this narrow passes little of the noise, which the factor 2.5 makes up for. Tick
        // and tock differ in pitch and seed and start 0.12 s apart.
        mixInto(out, noiseSweep(0.05, Biquad::Kind::BandPass, 6, 31 + i, [hz](double) { return hz; },
                                [](double t) { return 2.5f * strike(t, 0.0005, 0.006); }),
                frames(0.12 * i));
    }
    mixInto(out, bell(s, noteHz(93), 0.25), frames(0.26), 0.8f);  // A6
    mixInto(out, bell(s, noteHz(100), 0.18), frames(0.26), 0.25f);  // E7
    out = withRoom(out, 0.3f);
    finish(out, s, 0.7f);
    return out;
}

Buffer slowMotion(double s) {
    // Time winds down: a warm chord sliding down with a tremolo that slows.
    Buffer out(static_cast<size_t>(frames(s)), 0.f);
    // The ratios make a major chord, and each voice falls by the same factor, so the chord keeps
    // its shape as it slides.
    for (double ratio : {1.0, 1.26, 1.5}) {
        Buffer voice(out.size());
        Oscillator osc(Wave::Saw, ratio * 0.1);
        Biquad filter(Biquad::Kind::LowPass, 1200, 0.7);
        double phase = 0;
        for (size_t i = 0; i < voice.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Falls two octaves over the whole sound, whatever its length: 440 Hz at the start,
            // 220 halfway, 110 at the end for the lowest voice.
            double hz = 440 * ratio * std::pow(0.25, t / s);
            double wobble = 9.0 * std::pow(0.2, t / s);
            // The tremolo slows from 9 to 1.8 Hz, so its phase is summed step by step. Multiplying
            // the current rate by t would instead bend the phase as the rate changes.
            phase += wobble / kRate;
            float trem = static_cast<float>(0.75 + 0.25 * std::sin(2 * kPi * phase));
            filter.set(2000 * std::pow(0.3, t / s), 0.7);
            voice[i] = filter.process(osc.next(hz)) * trem * adsr(t, 0.04, 0.2, 0.8f, s * 0.5, s * 0.5);
        }
        mixInto(out, voice, 0, 0.35f);
    }
    out = withRoom(out, 0.35f);
    finish(out, s, 0.6f);
    return out;
}

Buffer redLine(double s) {
    // A soft falling two-note chime: the ball is out of reach now.
    Buffer out(static_cast<size_t>(frames(s)), 0.f);
    // Equal start and end pitches make this a steady note, so the glide time of 1 has no effect.
    // The second note lies a fourth lower and sags by 0.4 of a semitone.
    mixInto(out, glide(s, noteHz(76), noteHz(76), 1, [](double t) { return 0.6f * strike(t, 0.005, 0.07); }, Wave::Triangle), 0);
    mixInto(out, glide(s, noteHz(71), noteHz(70.6), 0.3, [](double t) { return 0.6f * strike(t, 0.005, 0.12); }, Wave::Triangle),
            frames(0.09));
    out = withRoom(out, 0.2f);
    finish(out, s, 0.55f);
    return out;
}

Buffer fire(double s) {
    // A low roar with crackles, made a little longer and folded into a loop.
    double made = s + 0.5;
    // Half a second more than needed is made, to be folded back over the start below.
    Buffer out = noiseSweep(made, Biquad::Kind::LowPass, 0.6, 41, [](double t) { return 500 + 150 * std::sin(2 * kPi * 0.7 * t); },
                            [](double t) { return 0.7f + 0.3f * static_cast<float>(std::sin(2 * kPi * 1.3 * t)); });
    Noise when(42);
    Noise grain(43);
    Biquad crackleTone(Biquad::Kind::HighPass, 1500, 0.7);
    for (int i = 0; i < static_cast<int>(made * 14); ++i) {
        // Maps noise in -1..1 onto the whole made length, so crackles fall in the folded part too.
        // There are 14 per second: a 2 s loop makes 2.5 s and gets 35.
        double at = made * (0.5 + 0.5 * when.next());
        float size = 0.3f + 0.5f * std::fabs(when.next());
        Buffer pop(static_cast<size_t>(frames(0.02)));
        for (size_t k = 0; k < pop.size(); ++k)
            pop[k] = crackleTone.process(grain.next()) * size * strike(static_cast<double>(k) / kRate, 0.0003, 0.003);
        mixInto(out, pop, frames(at));
    }
    // Fold: the part past the loop's length is cross-faded over its start.
    long length = frames(s);
    long overlap = static_cast<long>(out.size()) - length;
    for (long i = 0; i < overlap; ++i) {
        // At i = 0 the result is wholly the sample that followed the loop's last one, so the jump
        // back continues the wave. The weights always add up to 1, and the original start takes
        // over by the end of the overlap.
        float w = static_cast<float>(i) / overlap;
        out[static_cast<size_t>(i)] = out[static_cast<size_t>(i)] * w + out[static_cast<size_t>(length + i)] * (1 - w);
    }
    out.resize(static_cast<size_t>(length));
    // No finish here: its declick works on the ends of the sound, which must meet unbroken in a
    // loop.
    normalise(out, 0.6f);
    return out;
}

Buffer fallInFire(double s) {
    Buffer out = glide(s, 320, 55, 0.9, [](double t) { return 0.7f * strike(t, 0.01, 0.35); }, Wave::Triangle);
    // The sizzle as the flames take it: fizzing noise that flickers.
    Noise flicker(53);
    float gate = 0.f;
    Buffer sizzle = noiseSweep(s, Biquad::Kind::BandPass, 0.8, 51, [](double t) { return 4500 - 1500 * t; },
                               [](double t) { return 0.35f * strike(t - 0.08, 0.05, 0.4); });
    for (size_t i = 0; i < sizzle.size(); ++i) {
        // A new random level between 0.4 and 1 is held for 220 samples, which makes the flicker.
        // The first sample already sets it, so the initial 0 is never heard.
        if (i % 220 == 0) gate = 0.4f + 0.6f * std::fabs(flicker.next());
        sizzle[i] *= gate;
    }
    // Filtering after the gating also rounds off the sudden steps between levels.
    soften(sizzle, 7000);
    mixInto(out, sizzle, 0);
    mixInto(out, thump(0.5, 110, 40, 0.15, 0.2f, 52), 0, 0.8f);
    out = withRoom(out, 0.25f);
    finish(out, s, 0.75f);
    return out;
}

Buffer praise(int level, double s) {
    // A rising arpeggio with one note more for each level, then a held chord.
    static const int kSteps[] = {67, 72, 76, 79, 84, 88, 91, 96, 100};  // G4 C5 E5 G5 C6 E6 G6 C7 E7
    const double gap = 0.075;
    Buffer out(static_cast<size_t>(frames(s)), 0.f);
    // kSteps holds nine notes, so level may be 8 at most; paint checks this before calling. Level
    // 1 plays G and C, level 8 all nine.
    int notes = level + 1;
    for (int i = 0; i < notes; ++i) {
        bool last = i == notes - 1;
        double held = last ? 0.35 : gap * 0.9;
        // Each note's buffer outlasts its held time by 0.25 s, so its fading end overlaps the
        // notes that follow 75 ms apart. Brass plays an octave below kSteps.
        mixInto(out, brass(held + 0.25, noteHz(kSteps[i] - 12), held), frames(gap * i), last ? 0.9f : 0.7f);
        if (last) {
            // Adding notes 5 and 8 semitones below the last gives a major chord with that note on
            // top, whichever level ends the run. The bell doubles it an octave higher.
            mixInto(out, brass(held + 0.25, noteHz(kSteps[i] - 12 - 5), held), frames(gap * i), 0.5f);
            mixInto(out, brass(held + 0.25, noteHz(kSteps[i] - 12 - 8), held), frames(gap * i), 0.45f);
            mixInto(out, bell(0.6, noteHz(kSteps[i]), 0.2), frames(gap * i), 0.3f);
        }
    }
    out = withRoom(out, 0.25f);
    finish(out, s, 0.7f);
    return out;
}

Buffer click(double s) {
    Buffer out = glide(s, 2200, 1400, 0.02, [](double t) { return strike(t, 0.0005, 0.008); });
    // A click amount of 0 leaves out the contact noise, so only the falling tone is added.
    mixInto(out, thump(s, 400, 200, 0.012, 0.f, 61), 0, 0.5f);
    finish(out, s, 0.5f);
    return out;
}

Buffer pop(double s) {
    // A bubble: a sine that shoots up as it fades.
    Buffer out = glide(s, 260, 1100, 0.06, [](double t) { return strike(t, 0.003, 0.04); });
    out = withRoom(out, 0.15f);
    finish(out, s, 0.6f);
    return out;
}

Buffer tick(double s) {
    Buffer out = bell(s, 2600, 0.012);
    finish(out, s, 0.45f);
    return out;
}

Buffer unlock(double s) {
    // Up a major arpeggio on bells, then a sparkling chord.
    Buffer out(static_cast<size_t>(frames(s)), 0.f);
    const int notes[] = {72, 76, 79, 84, 88};
    // The bells start 90 ms apart, the last at 0.36 s, and ring on under the chord, whose brass
    // enters at 0.45 s, just ahead of its bells at 0.5 s.
    for (int i = 0; i < 5; ++i) mixInto(out, bell(1.0, noteHz(notes[i]), 0.3), frames(0.09 * i), 0.6f);
    for (int n : {84, 88, 91, 96}) mixInto(out, bell(1.3, noteHz(n), 0.45), frames(0.5), 0.4f);
    for (int n : {60, 64, 67}) mixInto(out, brass(1.2, noteHz(n), 0.7), frames(0.45), 0.25f);
    // Sparkles: quick high pings scattered over the chord.
    Noise sparkle(71);
    for (int i = 0; i < 10; ++i) {
        // The jitter of 30 ms is less than half the 80 ms step, so sparkles keep their order.
        double at = 0.5 + 0.08 * i + 0.03 * sparkle.next();
        mixInto(out, bell(0.25, noteHz(96 + 7 * std::fabs(sparkle.next())), 0.05), frames(at), 0.12f);
    }
    out = withRoom(out, 0.3f);
    finish(out, s, 0.7f);
    return out;
}

Buffer gift(double s) {
    // A glockenspiel tune over a shaken sleigh bell.
    Buffer out(static_cast<size_t>(frames(s)), 0.f);
    const int notes[] = {79, 81, 83, 86, 91};
    const double at[] = {0.0, 0.11, 0.22, 0.33, 0.5};
    // The last note comes after a longer gap and gets more than twice the tau of the others, which
    // closes the tune.
    for (int i = 0; i < 5; ++i) mixInto(out, bell(0.9, noteHz(notes[i]), i == 4 ? 0.35 : 0.15), frames(at[i]), 0.6f);
    // Eight shakes, 62.5 ms apart, lead up to the final note at 0.5 s. Odd ones are softer, and
    // each has its own seed, so no two are the same noise.
    for (int i = 0; i < 8; ++i)
        mixInto(out, noiseSweep(0.08, Biquad::Kind::BandPass, 3, 80 + i, [](double) { return 6500.0; },
                                [](double t) { return 0.5f * strike(t, 0.003, 0.02); }),
                frames(0.0625 * i), i % 2 ? 0.6f : 1.f);
    out = withRoom(out, 0.3f);
    finish(out, s, 0.7f);
    return out;
}

}  // namespace

// Looks for an exact name in the table first, then for a numbered praise. The table is built on
// the first call and kept. An unknown name returns false and leaves out as it was.
bool SoundPainter::paint(const std::string& name, double seconds, Buffer& out) {
    static const std::map<std::string, std::function<Buffer(double)>> kPainters = {
        {"kick.wav", kick},
        {"kick-super.wav", kickSuper},
        {"kick-rocket.wav", kickRocket},
        {"kick-burst.wav", kickBurst},
        {"coin.wav", coin},
        {"bomb.wav", bomb},
        {"clock.wav", clockPickup},
        {"slow-motion.wav", slowMotion},
        {"red-line.wav", redLine},
        {"fire.wav", fire},
        {"fall-in-fire.wav", fallInFire},
        {"click.wav", click},
        {"pop.wav", pop},
        {"tick.wav", tick},
        {"unlock.wav", unlock},
        {"gift.wav", gift},
        {"music-menu.wav", [](double s) { return MusicComposer::menuLoop(s); }},
        {"music-play.wav", [](double s) { return MusicComposer::playLoop(s); }},
    };
    auto it = kPainters.find(name);
    if (it != kPainters.end()) {
        out = it->second(seconds);
        return true;
    }
    int level = 0;
    // One painter serves all praise files, with the level read from the name: praise-3.wav plays
    // four notes. Levels outside 1..8 are refused here, because praise indexes its note table
    // without checking.
    if (std::sscanf(name.c_str(), "praise-%d.wav", &level) == 1 && level >= 1 && level <= 8) {
        out = praise(level, seconds);
        return true;
    }
    return false;
}

}  // namespace skykick::assetgen
