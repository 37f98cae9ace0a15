/*
 * Fills the play field with coins, bombs and time items. The world is cut into horizontal regions
 * 1.25 screens high, and a coin count per region steers refills towards sparse ones. Three
 * independent timers drive the frame update, while praise triggers an extra refill near the ball.
 * Items come from the screen's node pool, and whoever removes a coin or bomb must report it so
 * that the counts stay right.
 */
#include "Classes/play/ItemGenerator.h"

#include <algorithm>
#include <cmath>

#include "Classes/io/Player.h"
#include "Classes/play/Ball.h"
#include "Classes/play/BombItem.h"
#include "Classes/play/CoinItem.h"
#include "Classes/play/NodePool.h"
#include "Classes/play/Random.h"
#include "Classes/play/TimeItem.h"
#include "Classes/screens/GameScreen.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

constexpr float kRegionHeightInScreens = 1.25f;
constexpr float kMinimumCoinHeightInScreens = 2.f;
constexpr float kBombStartInScreens = 7.f;
constexpr float kBombLowInScreens = 1.75f;
constexpr float kTimeItemStartInScreens = 1.25f;
constexpr float kTimeItemSpanInScreens = 4.f;
// Nothing is placed in the lowest three quarters of a screen.
constexpr float kEmptyGroundInScreens = 0.75f;
constexpr int kMaxCountedRegion = 300;
constexpr int kMaxBombCount = 20;
constexpr int kRefillRegionsPerCheck = 3;
constexpr int kRefillRegionsPerPraise = 4;
constexpr int kFirstRandomRegion = 1;
constexpr int kRandomRegionCount = 10;

// Coin circles of refills and of the initial column.
constexpr double kRefillRadiusSpread = 35, kRefillRadiusBase = 20, kRefillMargin = 15;
constexpr double kColumnRadiusSpread = 30, kColumnRadiusBase = 20, kColumnMargin = 10;

}  // namespace

engine::Vec2 ccpp(float angle, float length) {
    return engine::Vec2(std::cos(angle) * length, std::sin(angle) * length);
}

bool ItemGenerator::init(GameScreen* screen) {
    screen_ = screen;
    // Sized once, so the refills during play allocate nothing.
    candidates_.reserve(static_cast<size_t>(std::max(kRefillRegionsPerCheck, kRefillRegionsPerPraise)));
    // Regions 0 to 300 are counted, hence one more entry than the highest index.
    coinsPerRegion_.reserve(kMaxCountedRegion + 1);
    float h = engine::Director::getInstance()->getVisibleSize().height;
    regionHeight_ = kRegionHeightInScreens * h;
    minimumCoinHeight_ = kMinimumCoinHeightInScreens * h;
    bombRange_ = {kBombLowInScreens * h, kBombStartInScreens * h};
    // Here the second value is a span added to the first, not an upper limit as in the bomb range.
    timeItemRange_ = {kTimeItemStartInScreens * h, kTimeItemSpanInScreens * h};
    bombTimer_ = firstBombDelay_;
    return true;
}

void ItemGenerator::update(float dt) {
    // While inactive the timers stand still, so they resume where they stopped.
    if (!generatorActive_) return;

    coinRefillTimer_ -= dt;
    if (coinRefillTimer_ <= 0.f) {
        coinRefillTimer_ = coinRefillInterval_;
        // Searches from the highest region that has held a counted coin down to the ground. With
        // no counts yet the start is -1 and the loop does not run.
        checkRegions(static_cast<int>(coinsPerRegion_.size()) - 1, 0, kRefillRegionsPerCheck);
        engine::log("Coin count %d", totalCoins_);
    }

    bombTimer_ -= dt;
    if (bombTimer_ <= 0.f) {
        bombTimer_ = bombInterval_;
        createBomb();
        // The timer was already set from the old interval, so the shorter one applies from the
        // bomb after next, down to the minimum.
        bombInterval_ = std::max(minimumBombInterval_, bombInterval_ - bombIntervalStep_);
    }

    timeItemTimer_ -= dt;
    if (timeItemTimer_ <= 0.f) {
        timeItemTimer_ = timeBetweenTimeItems_;
        createTimeItem();
    }
}

void ItemGenerator::createCoin() {
    // Truncation gives regions 1 to 10 as long as the random value stays below 1; region 0, at the
    // ground, is left out.
    int region = kFirstRandomRegion + static_cast<int>(randomUnit() * kRandomRegionCount);
    float radius = static_cast<float>(randomUnit() * kRefillRadiusSpread + kRefillRadiusBase);
    createCoinCircle(getRandomCoinPosition(static_cast<float>(radius + kRefillMargin), region), radius);
}

void ItemGenerator::checkRegions(int from, int to, int maxCount) {
    float h = engine::Director::getInstance()->getVisibleSize().height;
    // The regions are chosen first and filled afterwards, because placing coins changes the counts
    // being compared. The list is a member so that its storage is reused.
    candidates_.clear();
    for (int i = from; i >= to; --i) {
        // Region 0 starts at height 0 and is skipped; region 1 starts at 1.25 screens and passes.
        if (static_cast<float>(i) * regionHeight_ < kEmptyGroundInScreens * h) continue;
        if (static_cast<int>(candidates_.size()) >= maxCount) break;
        // An index outside the counted regions reads as zero coins.
        int count = (i >= 0 && i < static_cast<int>(coinsPerRegion_.size())) ? coinsPerRegion_[i] : 0;
        if (count < regionCoinThreshold_) candidates_.push_back(i);
    }
    for (int region : candidates_) {
        float radius = static_cast<float>(randomUnit() * kRefillRadiusSpread + kRefillRadiusBase);
        // The margin is the radius plus 15 points, which keeps the whole ring of coin centres
        // inside the region and off the side edges.
        engine::Vec2 centre = getRandomCoinPosition(static_cast<float>(radius + kRefillMargin), region);
        createCoinCircle(centre, radius);
    }
}

int ItemGenerator::getRegionIndex(float y) const {
    // Floor matters below the ground: with regions of 1000 points, -10 gives -1, where a plain
    // cast would give 0 and count the coin in the lowest region.
    return static_cast<int>(std::floor(y / regionHeight_));
}

engine::Vec2 ItemGenerator::getRandomCoinPosition(float margin, int region) {
    float w = engine::Director::getInstance()->getVisibleSize().width;
    float r1 = static_cast<float>(randomUnit());
    float r2 = static_cast<float>(randomUnit());
    float x = r1 * (w - 2 * margin) + margin;
    // With regions of 1000 points, region 2, margin 50 and a draw of 0.5, the height is 2000 + 50
    // + 900 * 0.5 = 2500.
    float y = regionHeight_ * static_cast<float>(region) + margin + (regionHeight_ - 2 * margin) * r2;
    return engine::Vec2(x, y);
}

void ItemGenerator::addedCoin(const engine::Vec2& position) {
    int region = getRegionIndex(position.y);
    ++totalCoins_;
    // Coins below the ground or above region 300 are not counted per region.
    if (region < 0 || region > kMaxCountedRegion) return;
    // The list grows to the highest region used so far, and the regions skipped in between start
    // at 0.
    if (static_cast<int>(coinsPerRegion_.size()) <= region) coinsPerRegion_.resize(region + 1, 0);
    ++coinsPerRegion_[region];
}

void ItemGenerator::coinRemoved(const engine::Vec2& position) {
    // Takes back what adding did. The total falls for a coin at any height, and the region's count
    // where the region is listed; neither drops below zero.
    totalCoins_ = std::max(0, totalCoins_ - 1);
    int region = getRegionIndex(position.y);
    if (region >= 0 && region < static_cast<int>(coinsPerRegion_.size()))
        coinsPerRegion_[region] = std::max(0, coinsPerRegion_[region] - 1);
}

void ItemGenerator::praiseGiven(float) {
    // Refills from the ball's region downwards, where the ball will fall, in up to four sparse
    // regions. A ball above the listed regions or below the ground triggers nothing.
    int region = getRegionIndex(screen_->getBall()->getPositionY());
    if (region >= 0 && region < static_cast<int>(coinsPerRegion_.size()))
        checkRegions(region, 0, kRefillRegionsPerPraise);
}

void ItemGenerator::bombRemoved() { --bombCount_; }

void ItemGenerator::createCoinsInRange(float from, float to) {
    float w = engine::Director::getInstance()->getVisibleSize().width;
    float y = std::max(minimumCoinHeight_, from);
    // Snaps the start to a region border, which may lie below the requested height. On a screen
    // 800 points high, a start of 0 is raised to 1600 and then rounded to 2000.
    y = std::round(y / regionHeight_) * regionHeight_;  // halves away from zero
    // The test comes last, so at least one circle is made even when the range is empty.
    do {
        float radius = static_cast<float>(randomUnit() * kColumnRadiusSpread + kColumnRadiusBase);
        float margin = static_cast<float>(radius + kColumnMargin);
        float x = static_cast<float>(randomUnit()) * (w - 2 * margin) + margin;
        createCoinCircle(engine::Vec2(x, y), radius);
        // Circles are one region height apart plus a random extra of up to their radius.
        y = y + regionHeight_ + static_cast<float>(randomUnit()) * radius;
    } while (y < to);
}

void ItemGenerator::createCoinCircle(const engine::Vec2& centre, float radius) {
    NodePool* pool = screen_->getNodePool();
    // The first coin is fetched early because its width decides how many fit; the loop then places
    // it as coin 0.
    CoinItem* coin = pool->createCoinItem();
    if (!coin) return;
    float w = coin->getContentSize().width;
    double fit = 2.0 * radius * M_PI / w;
    // Radius 50 and coins 40 wide give 314 / 40 = 7.85, so 7 coins about 0.9 rad apart. A circle
    // too small for one coin still gets one.
    int n = std::max(static_cast<int>(fit), 1);
    float step = static_cast<float>(2.0 * M_PI / n);
    float angle = 0.f;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            coin = pool->createCoinItem();
            // When the pool gives no coin the circle stays partial; those already placed are
            // counted.
            if (!coin) return;
        }
        engine::Vec2 position = centre + ccpp(angle, radius);
        coin->addToWorldAtPosition(screen_->getWorld(), screen_->getItemsBatch(), position);
        addedCoin(coin->getPosition());
        angle += step;
    }
}

void ItemGenerator::createBomb() {
    if (bombCount_ > kMaxBombCount) return;
    BombItem* bomb = screen_->getNodePool()->createBombItem();
    if (!bomb) return;
    float w = bomb->getContentSize().width;
    float screenW = engine::Director::getInstance()->getVisibleSize().width;
    // Keeps the whole picture on the screen: a bomb 40 wide on a 640 wide screen has its centre
    // between 20 and 620.
    float x = static_cast<float>(randomUnit() * (screenW - w) + w * 0.5);
    bomb->addToWorldAtPosition(screen_->getWorld(), screen_->getItemsBatch(), engine::Vec2(x, bombRange_.high));
    ++bombCount_;
}

void ItemGenerator::createTimeItem() {
    // Until bullet time is unlocked nothing is placed, though the timer in the update keeps
    // restarting.
    if (!Player::sharedPlayer()->isBulletTimeUnlocked()) return;
    TimeItem* clock = screen_->getNodePool()->createTimeItem();
    if (!clock) return;
    float w = clock->getContentSize().width;
    float screenW = engine::Director::getInstance()->getVisibleSize().width;
    float x = static_cast<float>(randomUnit() * (screenW - w) + w * 0.5);
    // The height runs from 1.25 to 5.25 screens, that is 1000 to 4200 points on a screen 800 high.
    float y = static_cast<float>(randomUnit()) * timeItemRange_.high + timeItemRange_.low;
    clock->addToWorldAtPosition(screen_->getWorld(), screen_->getWorldNode(), engine::Vec2(x, y));
}
