// Mixing one second of 44.1 kHz stereo with every voice of the mixer busy,
// in the device's 512-frame blocks. "percentOfRealTime" is the mixing time as a
// share of the second it produced, in percent.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

constexpr int kDeviceBlock = 512;

// A second of a detuned tone, so interpolation and looping both run.
engine::SoundData tone(float hz) {
    engine::SoundData s;
    s.samples.resize(engine::Mixer::kSampleRate);
    for (size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] = static_cast<int16_t>(8000 * std::sin(6.2831853 * hz * i / engine::Mixer::kSampleRate));
    return s;
}

void BM_MixOneSecondAllVoicesBusy(benchmark::State& state) {
    const bool pitched = state.range(0) != 0;
    std::vector<engine::SoundData> sounds;
    for (int i = 0; i < engine::Mixer::kVoiceCount; ++i) sounds.push_back(tone(110.f * (1 + i % 7)));
    engine::Mixer mixer;
    for (int i = 0; i < engine::Mixer::kVoiceCount; ++i) {
        engine::PlayParams p;
        p.gain = 0.05f;
        p.loop = true;
        p.pan = -1.f + 2.f * i / engine::Mixer::kVoiceCount;
        p.pitch = pitched ? 0.75f + 0.05f * i : 1.f;
        mixer.play(static_cast<engine::VoiceId>(i + 1), &sounds[static_cast<size_t>(i)], p);
    }
    std::vector<int16_t> out(kDeviceBlock * engine::Mixer::kChannels);
    mixer.mix(out.data(), kDeviceBlock);
    if (mixer.activeVoiceCount() != engine::Mixer::kVoiceCount) state.SkipWithError("not every voice is busy");
    double mixingSeconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        for (int done = 0; done < engine::Mixer::kSampleRate; done += kDeviceBlock) {
            mixer.mix(out.data(), kDeviceBlock);
            benchmark::DoNotOptimize(out.data());
        }
        mixingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["voices"] = engine::Mixer::kVoiceCount;
    // Each iteration makes one second of sound, so the seconds spent per
    // iteration are the share of real time spent mixing; shown in percent.
    state.counters["percentOfRealTime"] = 100.0 * mixingSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixOneSecondAllVoicesBusy)->Arg(0)->Arg(1)->ArgName("pitched")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
