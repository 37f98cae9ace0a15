#pragma once

#include "engine/audio/AudioTypes.h"

/// What the game sounds like: which sound each event plays, how loud and at
/// what pitch, and which music loop goes with which screen. Everything goes
/// through the engine's `Audio`, so with no backend (tests of game code)
/// every call is silent and reads nothing. Sound choices use no random
/// numbers, so a game plays the same with or without sound.
/// A process-wide singleton, never destroyed; main thread.
class GameAudio {
public:
    enum class Music { None, Menus, Play };
    /// The special kicks, each with a sound of its own.
    enum class KickKind { Normal, Super, Rocket, Burst };

    static GameAudio* sharedGameAudio();

    /// Clicks on every menu item and pops on every dialog that opens, from
    /// the engine's one place for each.
    void listenToMenusAndDialogs();
    /// Reads every sound ahead of play (the loading screen), so no frame of
    /// a game waits for a file.
    void preloadAll();
    /// Starts reading the sounds `preloadAll` loads on a helper thread, so
    /// that it only takes them (with a backend set; nothing without one),
    /// the menus' music first: the launch asks for it before the rest.
    void prefetchAll();
    /// The player's switches: effects and music on or off (master volumes).
    void applySwitches(bool soundOn, bool musicOn);

    /// Cross-fades to the loop of a screen; the same loop again is kept.
    void playMusic(Music music);
    Music getMusic() const { return music_; }

    // --- play (`pan` -1 left to 1 right: where on the screen it happens)
    /// Where a thing at `x` on a play field `width` points wide is heard:
    /// from half left to half right, so both ears always hear it.
    static float panAt(float x, float width);
    /// A kick of `speed` m/s: louder and higher the stronger it is.
    void kick(KickKind kind, float speed, float pan = 0.f);
    /// A coin chime; coins close together climb a scale, up to a cap.
    void coinPickedUp(float pan = 0.f);
    void bombExploded(float pan = 0.f);
    void clockPickedUp(float pan = 0.f);
    /// Bullet time starts.
    void slowMotion();
    /// The red line passes under the ball: it can no longer be kicked.
    void redLinePassed();
    /// The fire's crackle under a game starts, quietly.
    void startFire();
    /// The ball at `height` points over the fire, on a screen `visibleHeight`
    /// high: the nearer, the louder. `dt` is the frame's game time (coin
    /// chimes count their closeness in it too).
    void updateFire(float height, float visibleHeight, float dt);
    void stopFire();
    /// The ball falls into the fire, which then dies down to a murmur.
    void fallIntoFire();
    /// A fanfare of one step more per praise level (1 to 8).
    void praise(int level);

    // --- screens
    void click();
    void dialogPop();
    void coinTick();
    void featureUnlocked();
    void giftReceived();

    /// Coin chimes within this many seconds of each other climb.
    static constexpr float kCoinStreakSeconds = 0.6f;
    /// Steps the coin chime can climb (a major scale up to the octave).
    static constexpr int kCoinStreakSteps = 8;

private:
    GameAudio() = default;
    void effect(const char* file, float gain, float pitch = 1.f, float pan = 0.f);

    Music music_ = Music::None;
    engine::VoiceId musicVoice_ = 0;
    engine::VoiceId fireVoice_ = 0;
    float fireGain_ = 0.f;
    int coinStreak_ = 0;
    float sinceCoin_ = 1e9f;
};
