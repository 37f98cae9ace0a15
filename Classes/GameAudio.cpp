#include "Classes/GameAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/menu/MenuItem.h"
#include "engine/menu/Modal.h"

namespace {

constexpr const char* kEffects[] = {
    "kick.wav",     "kick-super.wav",   "kick-rocket.wav", "kick-burst.wav", "coin.wav",     "bomb.wav",
    "clock.wav",    "slow-motion.wav",  "red-line.wav",    "fire.wav",       "fall-in-fire.wav",
    "praise-1.wav", "praise-2.wav",     "praise-3.wav",    "praise-4.wav",   "praise-5.wav", "praise-6.wav",
    "praise-7.wav", "praise-8.wav",     "click.wav",       "pop.wav",        "tick.wav",     "unlock.wav",
    "gift.wav",     "music-menu.wav",   "music-play.wav",
};
constexpr const char* kMenuMusic = "music-menu.wav";

constexpr float kMusicGain = 0.6f;
// How far to the sides things on the play field are heard.
constexpr float kPanWidth = 0.5f;
constexpr float kMusicCrossFadeSeconds = 1.0f;
// Kick speeds (m/s) from a tap to the strongest swipe's burst.
constexpr float kSoftKick = 4.f, kHardKick = 24.f;
// The fire: a murmur at the top of the screen, a roar with the ball in it.
constexpr float kFireQuiet = 0.05f, kFireLoud = 0.35f;
constexpr float kFireFadeSeconds = 0.08f;
// The fire is heard growing over the lower part of the screen.
constexpr float kFireReach = 0.6f;
// After the fall the fire dies down to its murmur over this long.
constexpr float kFireSettleSeconds = 2.f;
// The coin chime's climb, in semitones: a major scale up to the octave.
constexpr int kCoinScale[GameAudio::kCoinStreakSteps] = {0, 2, 4, 5, 7, 9, 11, 12};

}  // namespace

GameAudio* GameAudio::sharedGameAudio() {
    static GameAudio* instance = new GameAudio();
    return instance;
}

void GameAudio::listenToMenusAndDialogs() {
    engine::MenuItem::setActivateListener([this](engine::MenuItem*) { click(); });
    engine::Modal::setOpenListener([this](engine::Node*) { dialogPop(); });
}

void GameAudio::preloadAll() {
    for (const char* file : kEffects) engine::Audio::getInstance()->preload(file);
}

void GameAudio::prefetchAll() {
    // The launch starts the menus' music at once, before any effect is
    // heard: it is read first (only its header: it is streamed), and the
    // effects after it in the order they are preloaded.
    std::vector<std::string> files{kMenuMusic};
    files.insert(files.end(), std::begin(kEffects), std::end(kEffects));
    engine::Audio::getInstance()->prefetch(files);
}

void GameAudio::applySwitches(bool soundOn, bool musicOn) {
    engine::Audio* audio = engine::Audio::getInstance();
    audio->setMasterVolume(engine::AudioBus::Effects, soundOn ? 1.f : 0.f);
    audio->setMasterVolume(engine::AudioBus::Music, musicOn ? 1.f : 0.f);
}

void GameAudio::playMusic(Music music) {
    if (music == music_) return;
    engine::Audio* audio = engine::Audio::getInstance();
    audio->stop(musicVoice_, kMusicCrossFadeSeconds);
    musicVoice_ = 0;
    music_ = music;
    if (music == Music::None) return;
    engine::PlayParams p;
    p.gain = kMusicGain;
    p.loop = true;
    p.bus = engine::AudioBus::Music;
    p.fadeInSeconds = kMusicCrossFadeSeconds;
    musicVoice_ = audio->play(music == Music::Menus ? kMenuMusic : "music-play.wav", p);
}

float GameAudio::panAt(float x, float width) {
    if (width <= 0.f) return 0.f;
    return kPanWidth * std::clamp(2.f * x / width - 1.f, -1.f, 1.f);
}

void GameAudio::effect(const char* file, float gain, float pitch, float pan) {
    engine::PlayParams p;
    p.gain = gain;
    p.pitch = pitch;
    p.pan = pan;
    engine::Audio::getInstance()->play(file, p);
}

void GameAudio::kick(KickKind kind, float speed, float pan) {
    float strength = std::clamp((speed - kSoftKick) / (kHardKick - kSoftKick), 0.f, 1.f);
    // Every kick thumps; the special ones add their own sound on top.
    effect("kick.wav", 0.3f + 0.35f * strength, 0.85f + 0.35f * strength, pan);
    switch (kind) {
        case KickKind::Normal: break;
        case KickKind::Super: effect("kick-super.wav", 0.5f, 1.f, pan); break;
        case KickKind::Rocket: effect("kick-rocket.wav", 0.6f, 1.f, pan); break;
        case KickKind::Burst: effect("kick-burst.wav", 0.45f, 1.f, pan); break;
    }
}

void GameAudio::coinPickedUp(float pan) {
    coinStreak_ = sinceCoin_ <= kCoinStreakSeconds ? std::min(coinStreak_ + 1, kCoinStreakSteps - 1) : 0;
    sinceCoin_ = 0.f;
    effect("coin.wav", 0.35f, std::pow(2.f, kCoinScale[coinStreak_] / 12.f), pan);
}

void GameAudio::bombExploded(float pan) { effect("bomb.wav", 0.6f, 1.f, pan); }

void GameAudio::clockPickedUp(float pan) { effect("clock.wav", 0.5f, 1.f, pan); }

void GameAudio::slowMotion() { effect("slow-motion.wav", 0.45f); }

void GameAudio::redLinePassed() { effect("red-line.wav", 0.35f); }

void GameAudio::startFire() {
    stopFire();
    engine::PlayParams p;
    p.gain = kFireQuiet;
    p.loop = true;
    p.fadeInSeconds = 0.5f;
    fireVoice_ = engine::Audio::getInstance()->play("fire.wav", p);
    fireGain_ = kFireQuiet;
}

void GameAudio::updateFire(float height, float visibleHeight, float dt) {
    sinceCoin_ += dt;
    if (!fireVoice_ || visibleHeight <= 0.f) return;
    float near = std::clamp(1.f - height / (kFireReach * visibleHeight), 0.f, 1.f);
    float gain = kFireQuiet + (kFireLoud - kFireQuiet) * near * near;
    // Only a change worth hearing is sent, so a resting ball sends nothing.
    if (std::fabs(gain - fireGain_) < 0.005f) return;
    fireGain_ = gain;
    engine::Audio::getInstance()->fadeTo(fireVoice_, gain, kFireFadeSeconds);
}

void GameAudio::stopFire() {
    engine::Audio::getInstance()->stop(fireVoice_, 0.5f);
    fireVoice_ = 0;
}

void GameAudio::fallIntoFire() {
    effect("fall-in-fire.wav", 0.6f);
    fireGain_ = kFireQuiet;
    engine::Audio::getInstance()->fadeTo(fireVoice_, kFireQuiet, kFireSettleSeconds);
}

void GameAudio::praise(int level) {
    level = std::clamp(level, 1, 8);
    char file[32];
    std::snprintf(file, sizeof file, "praise-%d.wav", level);
    effect(file, 0.45f);
}

void GameAudio::click() { effect("click.wav", 0.45f); }

void GameAudio::dialogPop() { effect("pop.wav", 0.45f); }

void GameAudio::coinTick() { effect("tick.wav", 0.4f); }

void GameAudio::featureUnlocked() { effect("unlock.wav", 0.55f); }

void GameAudio::giftReceived() { effect("gift.wav", 0.55f); }
