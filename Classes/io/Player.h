#pragma once

#include <string>

#include "Classes/io/DaoRecords.h"

class GameState;

/// The player profile: coins, best and latest results, the progress of the
/// two unlockable features (0 Rocket Kick, 1 Bullet Time), smileys from
/// friends and the one-time reward flags. Wraps one `PlayerDao` stored in
/// "player.protobuf"; setters change the record only, `save()` stores it.
/// A process-wide singleton. Main thread.
class Player {
public:
    static constexpr const char* kFileName = "player.protobuf";
    static constexpr int kNumberOfFeatures = 2;
    enum Feature { kRocketKick = 0, kBulletTime = 1 };

    /// The one profile; the first call loads it (or grants the start coins).
    static Player* sharedPlayer();

    Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    virtual ~Player();

    /// Loads the profile; a first start (no usable file) gets the start coins
    /// and is stored at once.
    virtual bool init();
    /// Books a finished game: coins, best and latest results, feature
    /// progress (and unlock), then stores the profile and submits a new best
    /// score once the leaderboard was accepted.
    virtual void onGameFinished(GameState* state);
    /// Stores the profile; false when the file was not written.
    virtual bool save();

    virtual bool getPlayedOneGame() const;
    virtual void setPlayedOneGame(bool value);
    virtual int getBestScore() const;
    virtual void setBestScore(int value);
    virtual int getCoins() const;
    virtual void setCoins(int value);
    virtual bool getLoggedInToFacebookOnce() const;
    virtual void setLoggedInToFacebookOnce(bool value);
    virtual bool getAppRated() const;
    virtual void setAppRated(bool value);
    virtual bool getAppLiked() const;
    virtual void setAppLiked(bool value);
    virtual bool getFriendsNotified() const;
    virtual void setFriendsNotified(bool value);
    virtual int getGamesPlayed() const;
    virtual void setGamesPlayed(int value);
    virtual bool getShownHowToRate() const;
    virtual void setShownHowToRate(bool value);
    virtual bool getShownMainMenuTutorial() const;
    virtual void setShownMainMenuTutorial(bool value);
    virtual bool getAcceptedScoreloop() const;
    virtual void setAcceptedScoreloop(bool value);
    virtual int getFeatureUnlockIndex() const;
    virtual void setFeatureUnlockIndex(int value);
    virtual int getFeatureUnlockFill() const;
    virtual void setFeatureUnlockFill(int value);
    virtual int getSmileCount() const;
    virtual void setSmileCount(int value);
    /// The main menu's switches (on unless the player turned them off).
    virtual bool getSoundOn() const;
    virtual void setSoundOn(bool value);
    virtual bool getMusicOn() const;
    virtual void setMusicOn(bool value);

    /// Credits `count` smileys (nothing for a negative count), stores them
    /// and reports them.
    virtual void onFriendsHelped(int count);

    virtual int getPrizeForNotify();
    virtual int getPrizeForRate();
    virtual int getPrizeForLike();

    /// Whether a feature is still to be unlocked.
    virtual bool isPlayingForFeature();
    /// Progress towards the next feature as a fraction (0.5 = half full).
    virtual float getFeatureFillPercent();
    virtual int numberOfSmileysForFeatureUnlock(int index);
    virtual std::string spriteNameFromeFeatureIndex(int index);
    virtual int getStartCoins();
    /// True only before the first game while the main-menu tutorial is due.
    virtual bool showMainMenuTutorial();

    virtual void onRatedApp();
    virtual void onLikedFacebookPage();
    /// Buys the feature `index` with smileys; false (and no change) when it is
    /// not the next feature or the smileys do not suffice.
    virtual bool buyUnlockWithSmileys(int index);
    virtual void onFriendsNotified();
    virtual void onSharedToFacebook();
    virtual bool isRocketKickUnlocked();
    virtual bool isBulletTimeUnlocked();
    /// Resets the fill and advances the unlock index by one; does not store.
    virtual void unlockFeature(int index);

    /// Finished games needed for the feature `index`.
    float getLimitForFeatureUnlockIndex(int index);

    const dao::PlayerDao& getRecord() const { return *record_; }

    /// Test hook: forgets the shared profile so the next use loads
    /// "player.protobuf" again. Never called by the game.
    static void resetSharedPlayerForTesting();

private:
    dao::PlayerDao* record_;
};
