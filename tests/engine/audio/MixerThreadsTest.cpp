// The mixer between two threads, as on a device: the game thread asks for
// sounds while the audio thread mixes. Run under ThreadSanitizer by
// scripts/run-tsan-tests, which fails on any data race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <cstdio>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/WavHeader.h"
#include "support/TempDir.h"

namespace {

using engine::Mixer;

TEST(MixerThreads, RequestsFromTheGameThreadWhileTheAudioThreadMixes) {
    Mixer mixer;
    engine::SoundData sound;
    sound.samples.assign(2000, 4000);
    std::atomic<bool> done{false};
    std::atomic<long> mixed{0};
    std::thread audio([&] {
        std::vector<int16_t> block(512 * Mixer::kChannels);
        while (!done.load()) {
            mixer.mix(block.data(), 512);
            mixed.fetch_add(512);
        }
    });

    // Frames of a busy game: a burst of requests, then the next frame
    // comes after the audio thread has mixed on.
    engine::VoiceId id = 0;
    for (int frame = 0; frame < 300; ++frame) {
        for (int k = 0; k < 10; ++k) {
            int i = frame * 10 + k;
            engine::PlayParams p;
            p.gain = 0.1f;
            p.pitch = 0.5f + (i % 7) * 0.25f;
            p.loop = i % 5 == 0;
            mixer.play(++id, &sound, p);
            if (i % 3 == 0) mixer.fadeTo(id, 0.05f, 0.01f);
            if (i % 4 == 0) mixer.setPitch(id, 1.5f);
            if (i % 5 == 0) mixer.stop(id, 0.02f);
        }
        if (frame % 10 == 0) mixer.setMasterVolume(engine::AudioBus::Effects, (frame % 20) ? 1.f : 0.5f);
        if (frame % 25 == 0) mixer.setPaused(frame % 50 == 0);
        long next = mixed.load() + 512;
        while (mixed.load() < next) std::this_thread::yield();
    }
    mixer.setPaused(false);
    mixer.stopAll(0.f);
    // Let the audio thread take the last requests.
    long until = mixed.load() + 4 * 512;
    while (mixed.load() < until) std::this_thread::yield();
    done = true;
    audio.join();

    EXPECT_EQ(mixer.droppedRequests(), 0u);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    std::vector<int16_t> quiet(64 * Mixer::kChannels, 1);
    mixer.mix(quiet.data(), 64);
    for (int16_t s : quiet) EXPECT_EQ(s, 0);
}

// A streamed loop handed its windows by the game thread while the audio
// thread reads them, then stopped: the stream is let go of once.
TEST(MixerThreads, AStreamIsFedByTheGameThreadWhileTheAudioThreadReadsIt) {
    const long frames = 3 * engine::SoundStream::kWindowFrames + 100;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 3000);
    skykick::test::TempDir folder;  // the stream reads its file while it plays: no other run may rewrite it
    std::string path = folder.path() + "threads-stream.wav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    auto header = engine::makeWavHeader(2, Mixer::kSampleRate, static_cast<uint32_t>(samples.size() * 2));
    std::fwrite(header.data(), 1, header.size(), f);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
    std::string error;
    auto stream = engine::SoundStream::open(path, error);
    ASSERT_TRUE(stream) << error;

    Mixer mixer;
    engine::PlayParams p;
    p.loop = true;
    ASSERT_TRUE(mixer.play(1, stream.get(), p));
    std::atomic<bool> done{false};
    std::atomic<long> mixed{0};
    std::thread audio([&] {
        std::vector<int16_t> block(1024 * Mixer::kChannels);
        while (!done.load()) {
            mixer.mix(block.data(), 1024);
            mixed.fetch_add(1024);
        }
    });
    // Feeds until the sound has looped twice, then stops it.
    while (mixed.load() < 2 * frames) {
        stream->feed();
        std::this_thread::yield();
    }
    mixer.stop(1);
    while (!stream->isReleased()) std::this_thread::yield();
    done = true;
    audio.join();
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

}  // namespace
