// What the game's events sound like, heard through the null backend: which
// sound each plays, how loud and how high, the coin chimes' climb, the fire
// growing as the ball nears it, and the music's cross-fade.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/GameAudio.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"

namespace {

using Kick = GameAudio::KickKind;
using Played = engine::NullAudioBackend::PlayedSound;

// Each test gets a new backend with an empty list of played sounds, but `sound` is shared by the
// whole process, so its state can reach from one test into the next.
class GameAudioTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::Audio::getInstance()->setBackend(&backend)); }
    // Music and fire are stopped while the backend is still attached, and time moves on a little
    // so the mixer can act on it. The backend is a member of the fixture, so it has to be detached
    // before the fixture is destroyed.
    void TearDown() override {
        sound->playMusic(GameAudio::Music::None);
        sound->stopFire();
        engine::Audio::getInstance()->stopAll();
        backend.advance(0.1);
        engine::Audio::getInstance()->setBackend(nullptr);
    }

    // Copies the sounds played since the caller noted `played().size()`; `from` must not exceed
    // the present count.
    std::vector<Played> playedSince(size_t from) const {
        return std::vector<Played>(backend.played().begin() + static_cast<long>(from), backend.played().end());
    }

    // Level of the mix over `seconds` of game time.
    double mixedLevel(double seconds) {
        // Root mean square of the 16-bit samples: 3 and 4 give the square root of 12.5, about 3.5.
        // The rendering starts before time advances and is finished before the file is read. Calls
        // share one path, so a result has to be taken before the next call.
        std::string error;
        backend.renderTo(path_, error);
        backend.advance(seconds);
        backend.finish();
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        if (!f) return 0;
        // Skips the 44-byte header of a plain PCM WAV file; counted as samples it would spoil the
        // silence check of the fire test.
        std::fseek(f, 44, SEEK_SET);
        int16_t s;
        double sum = 0;
        long n = 0;
        while (std::fread(&s, sizeof s, 1, f) == 1) sum += double(s) * s, ++n;
        std::fclose(f);
        // No samples count as silence rather than a division by zero.
        return n ? std::sqrt(sum / n) : 0;
    }

    engine::NullAudioBackend backend;
    GameAudio* sound = GameAudio::sharedGameAudio();

private:
    std::string path_ = ::testing::TempDir() + "game-audio-test.wav";
};

// Within the loop gain and pitch may stay level but not fall.
TEST_F(GameAudioTest, StrongerKicksAreLouderAndHigherAndSpecialKicksAddTheirOwn) {
    float lastGain = 0, lastPitch = 0;
    for (float speed : {2.f, 10.f, 18.f, 30.f}) {
        size_t from = backend.played().size();
        sound->kick(Kick::Normal, speed);
        auto played = playedSince(from);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].sound, "kick.wav");
        EXPECT_GE(played[0].params.gain, lastGain) << speed;
        EXPECT_GE(played[0].params.pitch, lastPitch) << speed;
        lastGain = played[0].params.gain;
        lastPitch = played[0].params.pitch;
    }
    // Rules out a gain that never changes: the kick at speed 30 must exceed one and a half times
    // the first, at speed 2. Index 0 is that first kick because the backend is new.
    EXPECT_GT(lastGain, 1.5f * playedSince(0)[0].params.gain);

    // Heard where it happens, never wholly in one ear.
    sound->kick(Kick::Normal, 10.f, GameAudio::panAt(0.f, 320.f));
    EXPECT_FLOAT_EQ(backend.played().back().params.pan, -0.5f);
    // 400 lies past the width of 320, yet the pan stops at 0.5.
    EXPECT_FLOAT_EQ(GameAudio::panAt(400.f, 320.f), 0.5f);

    const std::pair<Kick, const char*> specials[] = {
        {Kick::Super, "kick-super.wav"}, {Kick::Rocket, "kick-rocket.wav"}, {Kick::Burst, "kick-burst.wav"}};
    for (const auto& [kind, file] : specials) {
        size_t from = backend.played().size();
        sound->kick(kind, 20.f);
        auto played = playedSince(from);
        // A special kick plays two sounds, the common one first and its own second.
        ASSERT_EQ(played.size(), 2u) << file;
        EXPECT_EQ(played[0].sound, "kick.wav");
        EXPECT_EQ(played[1].sound, file);
    }
}

TEST_F(GameAudioTest, CoinChimesCloseTogetherClimbToAnOctaveAndStartAgainAfterAPause) {
    // The third argument of updateFire is what moves the streak's clock. Ten seconds end any
    // streak an earlier test left in the shared object.
    sound->updateFire(0, 480, 10.f);  // long after any coin
    size_t from = backend.played().size();
    // Twelve coins 0.2 seconds apart are enough to reach the cap and stay there: the entry at
    // kCoinStreakSteps already has pitch 2, and so has the last.
    for (int i = 0; i < 12; ++i) {
        sound->coinPickedUp();
        sound->updateFire(0, 480, 0.2f);
    }
    auto played = playedSince(from);
    ASSERT_EQ(played.size(), 12u);
    EXPECT_FLOAT_EQ(played[0].params.pitch, 1.f);
    for (size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i].params.pitch, played[i - 1].params.pitch) << i;
    EXPECT_FLOAT_EQ(played.back().params.pitch, 2.f);  // the cap: an octave up
    EXPECT_FLOAT_EQ(played[GameAudio::kCoinStreakSteps].params.pitch, 2.f);

    // Just over the allowed gap, so the next coin is back at pitch 1.
    sound->updateFire(0, 480, GameAudio::kCoinStreakSeconds + 0.1f);
    sound->coinPickedUp();
    EXPECT_FLOAT_EQ(backend.played().back().params.pitch, 1.f);
}

TEST_F(GameAudioTest, TheFireGrowsLouderAsTheBallNearsIt) {
    sound->startFire();
    std::vector<double> levels;
    for (float height : {480.f, 150.f, 0.f}) {
        sound->updateFire(height, 480, 1.f / 60);
        // The result is dropped on purpose: this call only lets the volume settle, and the next
        // one measures it.
        mixedLevel(0.6);  // the glide
        levels.push_back(mixedLevel(0.4));
    }
    EXPECT_GT(levels[0], 50);  // quiet, but there
    EXPECT_GT(levels[1], 1.5 * levels[0]);
    EXPECT_GT(levels[2], 1.5 * levels[1]);
    sound->stopFire();
    mixedLevel(0.6);
    // Exactly zero, so after the fade every sample must be silent, not merely quiet.
    EXPECT_EQ(mixedLevel(0.2), 0);
}

TEST_F(GameAudioTest, MusicCrossFadesBetweenTheMenusAndAGame) {
    size_t from = backend.played().size();
    sound->playMusic(GameAudio::Music::Menus);
    // Adds no entry to the played list, which is why three calls leave two sounds below.
    sound->playMusic(GameAudio::Music::Menus);  // the same loop goes on
    backend.advance(2.0);
    sound->playMusic(GameAudio::Music::Play);
    backend.advance(0.5);
    // Half a second into the change both loops still sound; a second later only the new one does.
    EXPECT_EQ(engine::Audio::getInstance()->getMixer().activeVoiceCount(), 2);  // fading across
    backend.advance(1.0);
    EXPECT_EQ(engine::Audio::getInstance()->getMixer().activeVoiceCount(), 1);
    auto played = playedSince(from);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].sound, "music-menu.wav");
    EXPECT_EQ(played[1].sound, "music-play.wav");
    for (const Played& p : played) {
        EXPECT_TRUE(p.params.loop);
        EXPECT_EQ(p.params.bus, engine::AudioBus::Music);
        EXPECT_GT(p.params.fadeInSeconds, 0.f);
    }
}

TEST_F(GameAudioTest, EachPraiseLevelHasItsFanfare) {
    // Level 11 stays at the level 8 fanfare, so levels past the last file still play something.
    const std::pair<int, const char*> cases[] = {{1, "praise-1.wav"}, {5, "praise-5.wav"}, {8, "praise-8.wav"},
                                                 {11, "praise-8.wav"}};
    for (const auto& [level, file] : cases) {
        sound->praise(level);
        EXPECT_EQ(backend.played().back().sound, file) << level;
    }
}

}  // namespace
