#pragma once

#include <vector>

#include "engine/base/Geometry.h"

class GameScreen;

/// Decides where and when coins, bombs and clocks appear in a game.
///
/// The world is cut into horizontal regions of 1.25 screen heights counted
/// from the ground; coins come in circles and a per-region count lets thin
/// regions be refilled every 7 s. Bombs enter from 7 screen heights every 10 s
/// (less by 0.25 s each time, never under 5 s) after a first one at 35 s;
/// clocks come every 18 s once bullet time is unlocked. Every random number is
/// one `lrand48()` / 2^31 draw, taken in a fixed order. Positions are in world
/// points, times in (slow-motion scaled) seconds. Owned by its game screen;
/// main thread.
class ItemGenerator {
public:
    /// A pair of heights in points.
    struct Range {
        float low = 0.f;
        float high = 0.f;
    };

    ItemGenerator() = default;
    virtual ~ItemGenerator() = default;

    /// Remembers the screen and sizes the regions from the visible height.
    virtual bool init(GameScreen* screen);
    /// Advances the refill, bomb and clock timers by `dt` seconds.
    virtual void update(float dt);
    /// One coin circle at a random spot of a random region 1 to 10.
    virtual void createCoin();
    virtual bool getGeneratorActive() const { return generatorActive_; }
    virtual void setGeneratorActive(bool active) { generatorActive_ = active; }
    /// Lays coin circles up a column of the world from `from` to `to` points.
    virtual void createCoinsInRange(float from, float to);
    virtual int getTotalCoins() const { return totalCoins_; }
    /// A coin at `position` was picked up.
    virtual void coinRemoved(const engine::Vec2& position);
    /// A praise was given: refills up to four thin regions at or below the ball.
    virtual void praiseGiven(float height);
    /// A bomb was hit.
    virtual void bombRemoved();
    virtual void createTimeItem();
    virtual float getTimeBetweenTimeItems() const { return timeBetweenTimeItems_; }
    virtual void createBomb();
    /// Refills regions `from` down to `to` that hold fewer than 2 coins, at
    /// most `maxCount` of them.
    virtual void checkRegions(int from, int to, int maxCount);
    /// floor(y / region height).
    virtual int getRegionIndex(float y) const;
    /// Books a coin placed at `position`.
    virtual void addedCoin(const engine::Vec2& position);
    /// As many coins as fit side by side on the circle.
    virtual void createCoinCircle(const engine::Vec2& centre, float radius);
    /// A random point of `region`, `margin` points inside it.
    engine::Vec2 getRandomCoinPosition(float margin, int region);

    // Read-only views for tests and the benchmark.
    int getBombCount() const { return bombCount_; }
    float getRegionHeight() const { return regionHeight_; }
    const std::vector<int>& getCoinsPerRegion() const { return coinsPerRegion_; }
    float getBombTimer() const { return bombTimer_; }
    float getBombInterval() const { return bombInterval_; }
    float getTimeItemTimer() const { return timeItemTimer_; }
    float getCoinRefillTimer() const { return coinRefillTimer_; }

private:
    bool generatorActive_ = true;
    int totalCoins_ = 0;
    float timeBetweenTimeItems_ = 18.f;
    int regionCoinThreshold_ = 2;
    int bombCount_ = 0;
    float regionHeight_ = 0.f;
    float minimumCoinHeight_ = 0.f;
    GameScreen* screen_ = nullptr;
    Range bombRange_;
    Range timeItemRange_;  // low = start, high = span
    float bombTimer_ = 35.f;
    float bombInterval_ = 10.f;
    float firstBombDelay_ = 35.f;
    float bombIntervalStep_ = 0.25f;
    float minimumBombInterval_ = 5.f;
    float coinRefillTimer_ = 0.f;
    float coinRefillInterval_ = 7.f;
    float timeItemTimer_ = 18.f;
    std::vector<int> coinsPerRegion_;
    std::vector<int> candidates_;  // reused by checkRegions
};

/// The point (cos(angle) × length, sin(angle) × length).
engine::Vec2 ccpp(float angle, float length);
