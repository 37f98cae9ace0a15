#pragma once

/// The value record of one game: whether it started and ended, the ball's
/// path length (the score), the highest kick, the kicks made, the coin
/// balances before and after, and the feature-unlock progress shown by the
/// end-of-game panel. The game screen holds one by value and fills it while
/// the game runs; the player profile books it when the game ends. Copied by
/// value. Main thread.
class GameState {
public:
    GameState() = default;
    GameState(const GameState&) = default;
    GameState& operator=(const GameState&) = default;

    /// Length of the ball's path since the first kick, in points.
    virtual float getTotalDistance() const { return totalDistance_; }
    virtual void setTotalDistance(float value) { totalDistance_ = value; }
    virtual bool getGameStarted() const { return gameStarted_; }
    virtual void setGameStarted(bool value) { gameStarted_ = value; }
    virtual bool getGameFinished() const { return gameFinished_; }
    virtual void setGameFinished(bool value) { gameFinished_ = value; }
    virtual int getKicks() const { return kicks_; }
    virtual void setKicks(int value) { kicks_ = value; }
    /// Greatest height the ball reached, in whole meters (truncated).
    virtual int getHighestKick() const { return highestKick_; }
    virtual void setHighestKick(int value) { highestKick_ = value; }
    virtual int getBestScoreAtGameStart() const { return bestScoreAtGameStart_; }
    virtual void setBestScoreAtGameStart(int value) { bestScoreAtGameStart_ = value; }
    virtual int getCoinsAtStart() const { return coinsAtStart_; }
    virtual void setCoinsAtStart(int value) { coinsAtStart_ = value; }
    virtual int getCoinsAtEnd() const { return coinsAtEnd_; }
    virtual void setCoinsAtEnd(int value) { coinsAtEnd_ = value; }
    /// Feature progress after the game, as a fraction (1.0 = complete).
    virtual float getFeatureUnlockPercentAtEnd() const { return featureUnlockPercentAtEnd_; }
    virtual void setFeatureUnlockPercentAtEnd(float value) { featureUnlockPercentAtEnd_ = value; }
    /// Feature progress when the game began, as a fraction.
    virtual float getFeatureUnlockPercentAtStart() const { return featureUnlockPercentAtStart_; }
    virtual void setFeatureUnlockPercentAtStart(float value) { featureUnlockPercentAtStart_ = value; }
    virtual bool getPlayingForFeatureUnlock() const { return playingForFeatureUnlock_; }
    virtual void setPlayingForFeatureUnlock(bool value) { playingForFeatureUnlock_ = value; }
    virtual bool getFeatureUnlocked() const { return featureUnlocked_; }
    virtual void setFeatureUnlocked(bool value) { featureUnlocked_ = value; }
    /// True when the feature-unlock index was not 0 when the game began.
    virtual bool getFeatureUnlockIndexAtStart() const { return featureUnlockIndexAtStart_; }
    virtual void setFeatureUnlockIndexAtStart(bool value) { featureUnlockIndexAtStart_ = value; }
    virtual int getCoinsPickedUp() const { return coinsPickedUp_; }
    virtual void setCoinsPickedUp(int value) { coinsPickedUp_ = value; }

    virtual void addCoinsPickedUp(int count) { coinsPickedUp_ += count; }
    /// Coins at end minus coins at start; negative when the balance fell.
    virtual int getCoinsWon() const { return coinsAtEnd_ - coinsAtStart_; }
    /// A strictly better score than the best one when the game began.
    virtual bool isHighscore() const { return getScore() > bestScoreAtGameStart_; }
    /// The path length in points, truncated toward zero.
    virtual int getScore() const { return static_cast<int>(totalDistance_); }

    // The record is never deleted through a base pointer, so it keeps the
    // plain destructor; copies go by value.

private:
    float totalDistance_ = 0.f;
    bool gameStarted_ = false;
    bool gameFinished_ = false;
    int kicks_ = 0;
    int highestKick_ = 0;
    int bestScoreAtGameStart_ = 0;
    int coinsAtStart_ = 0;
    int coinsAtEnd_ = 0;
    float featureUnlockPercentAtEnd_ = 0.f;
    float featureUnlockPercentAtStart_ = 0.f;
    bool playingForFeatureUnlock_ = false;
    bool featureUnlocked_ = false;
    bool featureUnlockIndexAtStart_ = false;
    int coinsPickedUp_ = 0;
};
