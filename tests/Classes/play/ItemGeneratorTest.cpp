// Where coins, bombs and clocks appear: regions, circles and timers.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/play/CoinItem.h"
#include "Classes/play/ItemGenerator.h"
#include "Classes/play/NodePool.h"
#include "PlayFixture.h"
#include "engine/sprite/SpriteBatchNode.h"

using engine::Vec2;

namespace {

// Drives an ItemGenerator of its own on a started game screen and checks where it puts coins,
// bombs and clocks and how it counts them. The screen has a second generator, and both place their
// items in the same batch. Tests that count or measure coins in the batch therefore empty it
// first, while the counters in generator_ start from zero. Time moves only through the seconds
// passed to update(), so the timers can be checked to a fraction of a second.
class GeneratorTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        veteran();
        start();
        generator_.init(screen_);
    }
    // Coins in the batch, with their mean height.
    size_t coinsInBatch(float* meanY = nullptr) {
        size_t n = 0;
        double sum = 0;
        for (engine::Node* child : screen_->getItemsBatch()->getChildren())
            if (dynamic_cast<CoinItem*>(child)) {
                ++n;
                sum += child->getPositionY();
            }
        // With no coins the mean is left as the caller set it, which also avoids dividing by zero.
        if (meanY && n) *meanY = static_cast<float>(sum / n);
        return n;
    }
    ItemGenerator generator_;
};

// A region is 1.25 × 480 = 600 points high. The index rounds down and not towards zero, so -1
// falls in region -1 and not in region 0.
TEST_F(GeneratorTest, RegionsAreOneAndAQuarterScreensHigh) {
    EXPECT_FLOAT_EQ(generator_.getRegionHeight(), 600.f);
    EXPECT_EQ(generator_.getRegionIndex(599.f), 0);
    EXPECT_EQ(generator_.getRegionIndex(600.f), 1);
    EXPECT_EQ(generator_.getRegionIndex(-1.f), -1);
    EXPECT_FLOAT_EQ(generator_.getBombTimer(), 35.f);
    EXPECT_FLOAT_EQ(generator_.getCoinRefillTimer(), 0.f);
}

// Two screens are 960 points, and 960 / 600 = 1.6 rounds to boundary 2, at 1200. A further
// boundary at 1800 would be past the range's end. The coins are spaced evenly round the circle, so
// their mean height is its centre.
TEST_F(GeneratorTest, TheColumnStartsAtTheRegionBoundaryNearestTwoScreens) {
    screen_->getItemsBatch()->removeAllChildren();
    generator_.createCoinsInRange(480, 1300);  // 960 snaps to 1200; one circle
    float meanY = 0;
    size_t coins = coinsInBatch(&meanY);
    ASSERT_GT(coins, 0u);
    EXPECT_NEAR(meanY, 1200.f, 1e-2f);
    EXPECT_EQ(generator_.getTotalCoins(), static_cast<int>(coins));
    EXPECT_EQ(generator_.getCoinsPerRegion().size(), 3u);
}

TEST_F(GeneratorTest, TheGameScreensFirstColumnReachesFiveThousand) {
    const auto& regions = screen_->getItemGenerator()->getCoinsPerRegion();
    ASSERT_GE(regions.size(), 8u);
    EXPECT_EQ(regions[0], 0);
    float top = 0;
    for (engine::Node* child : screen_->getItemsBatch()->getChildren()) top = std::max(top, child->getPositionY());
    EXPECT_GT(top, 4400.f);
    EXPECT_LT(top, 5000.f + 600 + 50 + 50);
}

struct CircleCase {
    float radius;
    int coins;
};

class CoinCircle : public GeneratorTest, public ::testing::WithParamInterface<CircleCase> {};

// The fraction is dropped: a radius of 20 gives 125.7 / 32 = 3.9, so 3 coins, and 55 gives 10.8,
// so 10. Tiny circles still get one coin. The centre at 2000 lies in region 3, from 1800 to 2400,
// and even the widest circle stays inside it, so that region's count has to hold every coin.
TEST_P(CoinCircle, HoldsAsManyCoinsAsFitSideBySide) {
    screen_->getItemsBatch()->removeAllChildren();
    generator_.createCoinCircle(Vec2(160, 2000), GetParam().radius);
    EXPECT_EQ(coinsInBatch(), static_cast<size_t>(GetParam().coins));
    EXPECT_EQ(generator_.getCoinsPerRegion()[3], GetParam().coins);
}

// The generated coin picture is 32 points wide: n = max((int)(2πr / 32), 1).
INSTANTIATE_TEST_SUITE_P(Generator, CoinCircle,
                         ::testing::Values(CircleCase{20, 3}, CircleCase{1, 1}, CircleCase{0, 1},
                                           CircleCase{55, 10}));

TEST_F(GeneratorTest, RegionsNearTheGroundAreNeverRefilled) {
    int before = generator_.getTotalCoins();
    generator_.checkRegions(0, 0, 3);  // region 0 starts below 0.75 H
    EXPECT_EQ(generator_.getTotalCoins(), before);
    generator_.checkRegions(1, 1, 3);
    EXPECT_GT(generator_.getTotalCoins(), before);
    // Refilled regions now hold enough: checking again places nothing.
    int after = generator_.getTotalCoins();
    generator_.checkRegions(1, 1, 3);
    EXPECT_EQ(generator_.getTotalCoins(), after);
}

// The check works from the top region down and stops after three, filling 8, 7 and 6. Exactly
// three non-empty regions also means that no refill spills into a neighbour.
TEST_F(GeneratorTest, AtMostMaxCountRegionsAreRefilledPerCheck) {
    generator_.checkRegions(8, 0, 3);  // regions 8 down to 1 are empty
    const auto& regions = generator_.getCoinsPerRegion();
    int filled = 0;
    for (int count : regions) filled += count > 0;
    EXPECT_EQ(filled, 3);
    EXPECT_GT(regions[8], 0);
    EXPECT_GT(regions[6], 0);
    EXPECT_EQ(regions[5], 0);
}

// Extra removals have to stop at zero and not be owed, or the coin added at the end would not
// bring the total to 1. That coin's region is 301, so it counts in the total only, and the list of
// regions does not grow for it.
TEST_F(GeneratorTest, PickedUpCoinsLowerTheCountsButNeverBelowZero) {
    generator_.addedCoin(Vec2(10, 700));
    generator_.coinRemoved(Vec2(10, 700));
    generator_.coinRemoved(Vec2(10, 700));
    generator_.coinRemoved(Vec2(10, 99999));  // a region never counted
    EXPECT_EQ(generator_.getCoinsPerRegion()[1], 0);
    EXPECT_EQ(generator_.getTotalCoins(), 0);
    generator_.addedCoin(Vec2(10, 600 * 301 + 1));  // above region 300: not counted per region
    EXPECT_EQ(generator_.getTotalCoins(), 1);
    EXPECT_LE(generator_.getCoinsPerRegion().size(), 2u);
}

TEST_F(GeneratorTest, TheTwentySecondBombIsNeverMade) {
    for (int i = 0; i < 25; ++i) generator_.createBomb();
    EXPECT_EQ(generator_.getBombCount(), 21);
    generator_.bombRemoved();
    generator_.createBomb();
    EXPECT_EQ(generator_.getBombCount(), 21);
}

TEST_F(GeneratorTest, BombsComeAtThirtyFiveSecondsThenCloserAndCloser) {
    screen_->getItemsBatch()->removeAllChildren();
    generator_.update(34.9f);
    EXPECT_EQ(generator_.getBombCount(), 0);
    generator_.update(0.2f);
    EXPECT_EQ(generator_.getBombCount(), 1);
    EXPECT_FLOAT_EQ(generator_.getBombInterval(), 9.75f);
    // Each call passes slightly more than the time left, so a bomb falls due every round. Forty
    // rounds are enough for the interval to reach its lower limit of 5 and show that it stays
    // there.
    for (int i = 0; i < 40; ++i) generator_.update(generator_.getBombTimer() + 0.001f);
    EXPECT_FLOAT_EQ(generator_.getBombInterval(), 5.f);
    // Inactive: nothing moves.
    generator_.setGeneratorActive(false);
    float timer = generator_.getBombTimer();
    generator_.update(100.f);
    EXPECT_EQ(generator_.getBombTimer(), timer);
}

// The timer runs out and starts again at 18 even while clocks are locked. With features 0 and 1
// unlocked, the next 18 seconds bring one. By then 36.5 seconds have passed and a bomb has fallen
// due too, but coins and bombs go into the batch, so only the clock adds a child to the world
// node.
TEST_F(GeneratorTest, NoClockBeforeBulletTimeIsUnlockedButTheTimerRuns) {
    size_t children = screen_->getWorldNode()->getChildrenCount();
    generator_.update(18.5f);
    EXPECT_EQ(screen_->getWorldNode()->getChildrenCount(), children);
    EXPECT_NEAR(generator_.getTimeItemTimer(), 18.f, 1e-4);
    Player::sharedPlayer()->unlockFeature(0);
    Player::sharedPlayer()->unlockFeature(1);
    generator_.update(18.f);
    EXPECT_EQ(screen_->getWorldNode()->getChildrenCount(), children + 1);
}

TEST(Ccpp, PointsAlongTheAngle) {
    Vec2 p = ccpp(static_cast<float>(M_PI / 2), 10);
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 10, 1e-5);
}

}  // namespace
