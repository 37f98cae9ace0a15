// Long sounds played from their files: the mix of a streamed loop is the
// decoded sound's to the sample, whether the mixer reads its windows itself
// (headless) or the game thread feeds them once a frame; a late game thread
// holds the sound instead of playing wrong samples; streams close when their
// voices end; a file that breaks off while playing goes on as silence.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundStream.h"
#include "engine/audio/WavHeader.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "support/TempDir.h"
#include "engine/base/Log.h"

namespace {

using engine::Mixer;
using engine::SoundStream;

constexpr int kGameFrame = 735;  // sample frames of a 60 fps frame

// A sound whose every sample differs from its neighbours, so a frame read
// from the wrong place shows in the mix.
std::vector<int16_t> pattern(long frames, int channels) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * channels);
    uint32_t x = 12345;
    for (auto& v : s) {
        x = x * 1103515245u + 12345u;
        v = static_cast<int16_t>((x >> 16) % 20000 - 10000);
    }
    return s;
}

// Writes a WAV file into a folder of the test's own (a stream reads its file
// while it plays, so no other test run may rewrite it meanwhile);
// `paddingBytes` puts a chunk of that size before the samples.
std::string writeWav(const std::string& name, const std::vector<int16_t>& samples, int channels,
                     size_t paddingBytes = 0) {
    static skykick::test::TempDir folder;
    std::string path = folder.path() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    auto header = engine::makeWavHeader(channels, Mixer::kSampleRate, static_cast<uint32_t>(samples.size() * 2));
    std::fwrite(header.data(), 1, 36, f);  // RIFF and fmt
    if (paddingBytes) {
        const uint8_t list[8] = {'L', 'I', 'S', 'T', uint8_t(paddingBytes), uint8_t(paddingBytes >> 8), 0, 0};
        std::fwrite(list, 1, 8, f);
        std::vector<uint8_t> zeros(paddingBytes);
        std::fwrite(zeros.data(), 1, zeros.size(), f);
    }
    std::fwrite(header.data() + 36, 1, 8, f);  // the data chunk's head
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
    return path;
}

std::vector<int16_t> mixFrames(Mixer& mixer, long frames, SoundStream* feedBetween = nullptr) {
    std::vector<int16_t> out;
    std::vector<int16_t> block(kGameFrame * Mixer::kChannels);
    for (long done = 0; done < frames; done += kGameFrame) {
        mixer.mix(block.data(), kGameFrame);
        out.insert(out.end(), block.begin(), block.end());
        if (feedBetween) feedBetween->feed();
    }
    return out;
}

struct StreamCase {
    const char* name;
    int channels;
    float pitch;
    float fadeIn;
    bool mixerOnGameThread;
};

class StreamedLoop : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamedLoop, MixesAsTheDecodedSound) {
    const StreamCase& c = GetParam();
    // Two and a half windows and a bit: loops end inside windows.
    const long frames = 2 * SoundStream::kWindowFrames + SoundStream::kWindowFrames / 2 + 17;
    engine::SoundData decoded;
    decoded.samples = pattern(frames, c.channels);
    decoded.channels = c.channels;
    std::string path = writeWav(std::string("stream-") + c.name + ".wav", decoded.samples, c.channels);
    std::string error;
    auto stream = SoundStream::open(path, error);
    ASSERT_TRUE(stream) << error;
    EXPECT_EQ(stream->frameCount(), frames);

    engine::PlayParams p;
    p.gain = 0.8f;
    p.pitch = c.pitch;
    p.loop = true;
    p.fadeInSeconds = c.fadeIn;
    Mixer fromMemory, fromFile;
    fromFile.setMixingOnGameThread(c.mixerOnGameThread);
    ASSERT_TRUE(fromMemory.play(1, &decoded, p));
    ASSERT_TRUE(fromFile.play(1, stream.get(), p));
    SoundStream* feed = c.mixerOnGameThread ? nullptr : stream.get();
    const long length = 3 * frames;  // three loops and more at the higher pitch
    EXPECT_EQ(mixFrames(fromFile, length, feed), mixFrames(fromMemory, length));

    // Stopped with a fade, the voice ends and lets go of its stream.
    fromMemory.stop(1, 0.2f);
    fromFile.stop(1, 0.2f);
    EXPECT_EQ(mixFrames(fromFile, Mixer::kSampleRate / 2, feed), mixFrames(fromMemory, Mixer::kSampleRate / 2));
    EXPECT_EQ(fromFile.activeVoiceCount(), 0);
    EXPECT_TRUE(stream->isReleased());
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamedLoop,
                         testing::Values(StreamCase{"mono-read-by-the-mixer", 1, 1.f, 0.f, true},
                                         StreamCase{"stereo-read-by-the-mixer", 2, 1.37f, 0.5f, true},
                                         StreamCase{"stereo-fed-each-frame", 2, 1.f, 0.f, false},
                                         StreamCase{"mono-slow-fed-each-frame", 1, 0.61f, 0.3f, false},
                                         StreamCase{"stereo-fast-fed-each-frame", 2, 1.9f, 0.f, false}),
                         [](const testing::TestParamInfo<StreamCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

TEST(SoundStream, AStarvedStreamHoldsTheSoundUntilItIsFed) {
    const long frames = 3 * SoundStream::kWindowFrames;
    engine::SoundData decoded;
    decoded.samples = pattern(frames, 2);
    decoded.channels = 2;
    std::string error;
    auto stream = SoundStream::open(writeWav("starved.wav", decoded.samples, 2), error);
    ASSERT_TRUE(stream) << error;
    Mixer reference, mixer;
    engine::PlayParams p;
    ASSERT_TRUE(reference.play(1, &decoded, p));
    ASSERT_TRUE(mixer.play(1, stream.get(), p));
    // Never fed: the first window plays, then the voice waits in silence.
    std::vector<int16_t> starved = mixFrames(mixer, 2 * SoundStream::kWindowFrames);
    std::vector<int16_t> expected = mixFrames(reference, 2 * SoundStream::kWindowFrames);
    size_t silentFrom = starved.size();
    while (silentFrom > 0 && starved[silentFrom - 1] == 0) --silentFrom;
    ASSERT_GT(silentFrom, size_t(SoundStream::kWindowFrames));  // the first window, nearly all of it
    ASSERT_LT(silentFrom, starved.size() - 2 * kGameFrame);
    EXPECT_TRUE(std::equal(starved.begin(), starved.begin() + static_cast<long>(silentFrom), expected.begin()));

    // Fed at last, it goes on from the frame where it stopped.
    stream->feed();
    std::vector<int16_t> resumed = mixFrames(mixer, kGameFrame);
    EXPECT_TRUE(std::equal(resumed.begin(), resumed.end(), expected.begin() + static_cast<long>(silentFrom)));
}

class AudioStreamsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audio->setBackend(&backend)); }
    void TearDown() override {
        audio->stopAll();
        backend.advance(0.1);
        audio->feedStreams();
        audio->setBackend(nullptr);
    }
    engine::Audio* audio = engine::Audio::getInstance();
    engine::NullAudioBackend backend;
};

TEST_F(AudioStreamsTest, OnlyLongSoundsStreamAndTheirStreamsCloseWithTheirVoices) {
    const long longFrames = engine::Audio::kStreamFromBytes / 4 + 1;  // stereo, 16-bit
    std::string longSound = writeWav("long.wav", pattern(longFrames, 2), 2);
    std::string shortSound = writeWav("short.wav", pattern(1000, 2), 2);
    // Samples that start past the part of the file read to find them play decoded.
    std::string paddedSound = writeWav("padded.wav", pattern(longFrames, 2), 2, 6000);
    engine::VoiceId music = audio->play(longSound.c_str(), {0.5f, 1.f, 0.f, true});
    ASSERT_NE(music, 0u);
    EXPECT_NE(audio->play(shortSound.c_str()), 0u);
    EXPECT_NE(audio->play(paddedSound.c_str()), 0u);
    EXPECT_EQ(audio->openStreamCount(), 1u);
    backend.advance(0.5);
    audio->stop(music, 0.1f);
    backend.advance(0.2);
    audio->feedStreams();
    EXPECT_EQ(audio->openStreamCount(), 0u);
}

// Sounds read ahead on a helper thread say nothing until they are asked
// for; then each is what reading it there would have given, failures said
// in the order the sounds are asked for.
TEST_F(AudioStreamsTest, PrefetchedSoundsAreTakenAsIfReadWhenAskedFor) {
    std::vector<std::string> lines;
    engine::setLevelLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) lines.push_back(line);
    });
    // Names of this process's own: another test run on the machine writes none of them.
    const std::string ahead = "ahead-" + std::to_string(getpid()) + "-";
    const long longFrames = engine::Audio::kStreamFromBytes / 4 + 1;
    std::string longSound = writeWav(ahead + "long.wav", pattern(longFrames, 2), 2);
    std::string shortSound = writeWav(ahead + "short.wav", pattern(1000, 2), 2);
    std::string broken = ::testing::TempDir() + ahead + "broken.wav";
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("RIFF....WAVEnot a sound at all", f);
    std::fclose(f);
    std::string missing = ::testing::TempDir() + ahead + "missing.wav";
    audio->prefetch({shortSound, longSound, broken, missing});
    EXPECT_TRUE(lines.empty());

    EXPECT_FALSE(audio->preload(missing.c_str()));
    EXPECT_TRUE(audio->preload(shortSound.c_str()));
    EXPECT_FALSE(audio->preload(broken.c_str()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("cannot read the sound " + missing), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("cannot play the sound " + broken), std::string::npos) << lines[1];
    ASSERT_NE(audio->play(longSound.c_str()), 0u);
    EXPECT_EQ(audio->openStreamCount(), 1u) << "a long sound is still played from its file";
    EXPECT_NE(audio->play(shortSound.c_str()), 0u);
    EXPECT_EQ(lines.size(), 2u) << "said once";
    engine::setLevelLogSink(nullptr);
    audio->stopAll();
    backend.advance(0.1);
    audio->feedStreams();
    for (const std::string& path : {longSound, shortSound, broken}) std::remove(path.c_str());
}

TEST_F(AudioStreamsTest, AFileThatBreaksOffWhilePlayingGoesOnAsSilence) {
    const long frames = engine::Audio::kStreamFromBytes / 4 + 1;
    std::string path = writeWav("breaks-off.wav", pattern(frames, 2), 2);
    skykick::test::TempDir folder;
    std::string mixPath = folder.path() + "breaks-off-mix.wav";
    std::string error;
    ASSERT_TRUE(backend.renderTo(mixPath, error)) << error;
    ASSERT_NE(audio->play(path.c_str(), {1.f, 1.f, 0.f, true}), 0u);
    ASSERT_EQ(truncate(path.c_str(), 44 + 4 * 1000), 0);
    backend.advance(3.0);  // well past the window read at the start
    ASSERT_TRUE(backend.finish());
    std::FILE* f = std::fopen(mixPath.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<int16_t> mixed(static_cast<size_t>(3 * Mixer::kSampleRate) * 2);
    std::fseek(f, 44, SEEK_SET);
    size_t got = std::fread(mixed.data(), 2, mixed.size(), f);
    std::fclose(f);
    ASSERT_GT(got, size_t(2 * Mixer::kSampleRate) * 2);
    // The first window plays; what could no longer be read is silent.
    EXPECT_NE(mixed[100], 0);
    const size_t late = static_cast<size_t>(2 * SoundStream::kWindowFrames) * 2;
    EXPECT_TRUE(std::all_of(mixed.begin() + static_cast<long>(late), mixed.begin() + static_cast<long>(got),
                            [](int16_t s) { return s == 0; }));
}

}  // namespace
