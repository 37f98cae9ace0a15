// The mixer heard through its output samples: voices add up, loud sums
// saturate instead of wrapping, a busy mixer replaces its quietest voice,
// pitch changes how long a sound lasts, fades end in silence, pause is silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

using engine::AudioBus;
using engine::Mixer;
using engine::PlayParams;
using engine::SoundData;

// A mono sound holding one value for `frames` frames.
SoundData constant(int16_t value, long frames) {
    SoundData s;
    s.samples.assign(static_cast<size_t>(frames), value);
    return s;
}

// Leaves pan, bus and fade-in at their defaults; tests that need them set the fields afterwards.
PlayParams params(float gain = 1.f, bool loop = false, float pitch = 1.f) {
    PlayParams p;
    p.gain = gain;
    p.loop = loop;
    p.pitch = pitch;
    return p;
}

// Returns interleaved samples, so frame f has its left sample at 2 * f and its right one after it.
// Each call moves the mixer on by that many frames.
std::vector<int16_t> mix(Mixer& mixer, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * Mixer::kChannels);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(Mixer, TwoVoicesSumOnBothChannels) {
    Mixer mixer;
    SoundData a = constant(1000, 4000), b = constant(-3000, 4000);
    mixer.play(1, &a, params());
    mixer.play(2, &b, params(0.5f));
    auto out = mix(mixer, 100);
    // The second voice counts half, -3000 * 0.5 = -1500, and a mono sound reaches both channels at
    // full level.
    for (int16_t s : out) EXPECT_EQ(s, 1000 - 1500);
    EXPECT_EQ(mixer.activeVoiceCount(), 2);
}

TEST(Mixer, LoudSumsSaturateWithoutWrapping) {
    Mixer mixer;
    SoundData up = constant(30000, 1000), down = constant(-30000, 1000);
    // Three voices add up to 90000, far over the 16-bit limit. Plain wrapping would give 90000 -
    // 65536 = 24464, still positive, which is why the lower bound below is 30000 and not 0.
    for (engine::VoiceId id = 1; id <= 3; ++id) mixer.play(id, &up, params());
    auto out = mix(mixer, 50);
    for (int16_t s : out) {
        EXPECT_GT(s, 30000);  // still loud and positive: no wrap to negative
        EXPECT_LE(s, 32767);
    }
    Mixer negative;
    for (engine::VoiceId id = 1; id <= 3; ++id) negative.play(id, &down, params());
    for (int16_t s : mix(negative, 50)) {
        EXPECT_LT(s, -30000);
        EXPECT_GE(s, -32767);
    }
    // A quiet sum passes unchanged.
    Mixer quiet;
    SoundData soft = constant(12000, 100);
    quiet.play(1, &soft, params());
    EXPECT_EQ(mix(quiet, 10)[0], 12000);
}

TEST(Mixer, BusyMixerReplacesTheQuietestThenTheOldestVoice) {
    // Every voice holds a distinct value, so the sum tells which one went.
    std::vector<SoundData> sounds;
    // The sounds are far longer than the few frames mixed, so no voice ends by itself and a change
    // in the sum comes from a replacement alone.
    for (int i = 0; i < Mixer::kVoiceCount + 1; ++i) sounds.push_back(constant(static_cast<int16_t>(10 * (i + 1)), 100000));

    Mixer quietest;
    for (int i = 0; i < Mixer::kVoiceCount; ++i)
        quietest.play(i + 1, &sounds[i], params(i == 5 ? 0.5f : 1.f));
    int before = mix(quietest, 1)[0];
    quietest.play(100, &sounds[Mixer::kVoiceCount], params());
    int after = mix(quietest, 1)[0];
    EXPECT_EQ(quietest.activeVoiceCount(), Mixer::kVoiceCount);
    // The voice at index 5 holds 60 at half gain and so adds 30. The sum must gain the newcomer's
    // value and lose exactly those 30.
    EXPECT_EQ(after - before, 10 * (Mixer::kVoiceCount + 1) - 10 * 6 / 2);

    Mixer oldest;
    for (int i = 0; i < Mixer::kVoiceCount; ++i) oldest.play(i + 1, &sounds[i], params());
    before = mix(oldest, 1)[0];
    oldest.play(100, &sounds[Mixer::kVoiceCount], params());
    after = mix(oldest, 1)[0];
    // With equal gains age decides, so the first voice, worth 10, goes.
    EXPECT_EQ(after - before, 10 * (Mixer::kVoiceCount + 1) - 10);

    // Loops (the music) are kept while a one-shot sound can make room.
    Mixer loops;
    // This loop is both the quietest and the oldest voice, so either rule alone would pick it. The
    // oldest one-shot, worth 20, must go instead.
    loops.play(1, &sounds[0], params(0.1f, true));
    for (int i = 1; i < Mixer::kVoiceCount; ++i) loops.play(i + 1, &sounds[i], params());
    before = mix(loops, 1)[0];
    loops.play(100, &sounds[Mixer::kVoiceCount], params());
    after = mix(loops, 1)[0];
    EXPECT_EQ(after - before, 10 * (Mixer::kVoiceCount + 1) - 20);
}

// The expected length is 1000 source frames divided by the pitch, so 1.5 gives 666.7, rounded to
// 667. The check allows one frame either way.
struct PitchCase {
    float pitch;
    int expectedFrames;
};

class MixerPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, PitchChangesTheLength) {
    Mixer mixer;
    SoundData s = constant(1000, 1000);
    mixer.play(1, &s, params(1.f, false, GetParam().pitch));
    // 4000 frames outlast the slowest case, 2000, so the voice has ended and been freed in every
    // row.
    auto out = mix(mixer, 4000);
    int sounding = 0;
    // Looks at the left channel only, one sample per frame. The sound is a nonzero constant, so a
    // zero means that it is over.
    for (size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0) ++sounding;
    EXPECT_NEAR(sounding, GetParam().expectedFrames, 1);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MixerPitch,
                         testing::Values(PitchCase{1.f, 1000}, PitchCase{2.f, 500}, PitchCase{0.5f, 2000},
                                         PitchCase{1.5f, 667}));

TEST(Mixer, PitchChangeWhilePlayingShortensTheRest) {
    Mixer mixer;
    SoundData s = constant(1000, 1000);
    mixer.play(1, &s, params());
    mix(mixer, 200);
    mixer.setPitch(1, 4.f);
    auto out = mix(mixer, 400);
    int sounding = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0) ++sounding;
    EXPECT_EQ(sounding, 200);  // 800 frames left, four at a time
}

TEST(Mixer, FadeOutReachesSilenceAndFreesTheVoice) {
    Mixer mixer;
    SoundData loop = constant(20000, 441);
    mixer.play(1, &loop, params(1.f, true));
    mix(mixer, 100);
    // The sound is only 441 frames long, so it must go on looping during the fade.
    mixer.stop(1, 0.1f);  // 4410 frames
    auto out = mix(mixer, 4410 + 100);
    for (size_t i = 2; i < 4410 * 2; i += 2) EXPECT_LE(out[i], out[i - 2]);
    // A linear fade stands near 20000 * (1 - 2000 / 4410) = 10930 here; the bound shows that the
    // sound was not simply cut.
    EXPECT_GT(out[2000 * 2], 5000);
    for (size_t i = 4411 * 2; i < out.size(); ++i) EXPECT_EQ(out[i], 0);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);

    // A fade to a level keeps the voice at that level.
    mixer.play(2, &loop, params(1.f, true));
    mixer.fadeTo(2, 0.25f, 0.01f);
    // The fade takes 441 of the 1000 frames, so the last sample is at the target, 20000 * 0.25.
    EXPECT_EQ(mix(mixer, 1000).back(), 5000);
}

TEST(Mixer, FadeInRisesFromSilence) {
    Mixer mixer;
    SoundData loop = constant(10000, 441);
    PlayParams p = params(1.f, true);
    p.fadeInSeconds = 0.01f;  // 441 frames
    mixer.play(1, &loop, p);
    auto out = mix(mixer, 600);
    EXPECT_LT(out[0], 100);
    // Frame 220 is about halfway through the 441, hence about half of 10000.
    EXPECT_NEAR(out[220 * 2], 5000, 100);
    EXPECT_EQ(out[500 * 2], 10000);
}

TEST(Mixer, PauseIsSilentAndResumeCarriesOn) {
    Mixer mixer;
    SoundData s = constant(1000, 1000);
    mixer.play(1, &s, params());
    mix(mixer, 600);
    mixer.setPaused(true);
    // The pause lasts longer than the 400 frames left, so a voice that kept advancing in silence
    // would have finished by the next check.
    for (int16_t v : mix(mixer, 2000)) EXPECT_EQ(v, 0);
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
    mixer.setPaused(false);
    auto out = mix(mixer, 1000);
    int sounding = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0) ++sounding;
    EXPECT_EQ(sounding, 400);  // the 400 frames left when it paused
}

TEST(Mixer, MasterVolumeScalesItsBusOnly) {
    Mixer mixer;
    SoundData s = constant(1000, 10000);
    PlayParams music = params(1.f, true);
    music.bus = AudioBus::Music;
    mixer.play(1, &s, music);
    mixer.play(2, &s, params());
    mixer.setMasterVolume(AudioBus::Music, 0.f);
    auto out = mix(mixer, 1000);
    // The volume glides to its new value, so only the last sample is compared.
    EXPECT_EQ(out.back(), 1000);  // after the one-block glide only the effect sounds
    mixer.setMasterVolume(AudioBus::Effects, 0.f);
    // This block is thrown away to let the glide of the effects bus finish before exact silence is
    // expected.
    mix(mixer, 300);
    for (int16_t v : mix(mixer, 100)) EXPECT_EQ(v, 0);
}

TEST(Mixer, PanMovesAMonoSoundBetweenTheChannels) {
    Mixer mixer;
    SoundData s = constant(1000, 100);
    PlayParams p = params();
    p.pan = -0.5f;
    mixer.play(1, &s, p);
    auto out = mix(mixer, 10);
    EXPECT_EQ(out[0], 1000);
    // Panning halfway left keeps the left channel full and cuts the right one by half.
    EXPECT_EQ(out[1], 500);
}

}  // namespace
