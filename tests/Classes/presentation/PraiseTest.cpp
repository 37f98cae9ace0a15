// Praise levels by height, the live height label and the once-per-kick
// praise word, on a running scene of 320 × 480.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/screens/ConstFunction.h"
#include "Classes/screens/Praise.h"
#include "Classes/screens/PraiseDelegate.h"
#include "Classes/screens/SequenceFunction.h"
#include "engine/label/LabelBMFont.h"
#include "engine/widgets/StageFixture.h"

namespace {

// Converts the tests' meters to the points that updateBallHeight takes. The visible height of 480
// points is 480 / 32 = 15 m, the lower limit the level tests build on.
constexpr float kPointsPerMeter = 32.f;

TEST(SequenceFunction, EmptyAnswersZeroAndOneMemberAnswersItsValueEverywhere) {
    SequenceFunction<int, float> empty;
    // With no members there is nothing to delegate to, so the answer has to be 0 on both sides of
    // zero and for huge arguments.
    for (float x : {-100.f, 0.f, 5.f, 1e9f}) EXPECT_EQ(empty.getValue(x), 0);

    SequenceFunction<int, float> single;
    // The member starts at 10, yet -100 and 0 must reach it too: an argument below the first start
    // falls to the first member.
    single.add(new ConstFunction<int, float>(7), 10.f);
    for (float x : {-100.f, 0.f, 10.f, 1e9f}) EXPECT_EQ(single.getValue(x), 7);
}

// Evaluates each member at the argument minus the member's start.
class Offset : public Function<int, float> {
public:
    // Returning the shifted argument itself shows in one number which member was chosen and what
    // start was subtracted. The cast drops fractions, so the tests pass whole numbers.
    int getValue(float x) override { return static_cast<int>(x); }
};

TEST(SequenceFunction, MembersSeeTheArgumentFromTheirOwnStart) {
    SequenceFunction<int, float> f;
    f.add(new Offset(), 0.f);
    // The second start is inclusive: 99 still belongs to the first member and gives 99 - 0, while
    // 100 gives 100 - 100 = 0 and 142 gives 142 - 100 = 42.
    f.add(new Offset(), 100.f);
    EXPECT_EQ(f.getValue(-5.f), -5);  // below the first start: the first member
    EXPECT_EQ(f.getValue(99.f), 99);
    EXPECT_EQ(f.getValue(100.f), 0);
    EXPECT_EQ(f.getValue(142.f), 42);
}

// Keeps the reported heights in order of arrival, so a test can check how often praise was given
// as well as for which height.
class PraiseDelegateRecorder : public PraiseDelegate {
public:
    void praiseGiven(float height) override { heights.push_back(height); }
    std::vector<float> heights;
};

class PraiseTest : public skykick::test::StageFixture {
protected:
    // The base SetUp has to come first because the praise node is added to the scene it prepares.
    // A failed assertion here keeps the test body from running.
    void SetUp() override {
        StageFixture::SetUp();
        praise = Praise::create();
        ASSERT_NE(praise, nullptr);
        praise->setDelegate(&delegate);
        scene->addChild(praise);
    }
    // One frame of a ball at `meters` climbing or not.
    void ball(float meters, bool rising) {
        // A height of 15 m arrives as 480 points. Calls with rising true stand for the climb, and
        // the first one with false is the moment the praise check happens.
        praise->updateBallHeight(meters * kPointsPerMeter, rising);
    }

    Praise* praise = nullptr;
    // Owned by the fixture; the praise node is handed just its address.
    PraiseDelegateRecorder delegate;
};

struct LevelCase {
    float meters;
    int level;
};

class PraiseLevelTest : public PraiseTest, public ::testing::WithParamInterface<LevelCase> {};

// With a visible height of 480 points the lower limit L is 15 m; each level
// begins exactly at its start.
TEST_P(PraiseLevelTest, LevelStartsAreInclusive) {
    // The table of levels holds for this limit alone, so a different visible height stops the test
    // here instead of failing as a wrong level.
    ASSERT_FLOAT_EQ(praise->getHeightLowerLimit(), 15.f);
    EXPECT_EQ(praise->getPraiseLevel(GetParam().meters), GetParam().level)
        << GetParam().meters << " m";
}

// In units of L = 15 m, levels 1 to 8 start at 1.5, 2.25, 3.25, 4.25, 5.75, 7.25, 9.25 and 10.25.
// For example 1.5 × 15 = 22.5, so 22.49 is still level 0 and 22.5 is level 1.
INSTANTIATE_TEST_SUITE_P(
    Starts, PraiseLevelTest,
    ::testing::Values(LevelCase{0.f, 0}, LevelCase{15.f, 0}, LevelCase{22.49f, 0},
                      LevelCase{22.5f, 1}, LevelCase{33.74f, 1}, LevelCase{33.75f, 2},
                      LevelCase{48.75f, 3}, LevelCase{63.75f, 4}, LevelCase{86.25f, 5},
                      LevelCase{108.75f, 6}, LevelCase{138.74f, 6}, LevelCase{138.75f, 7},
                      LevelCase{153.74f, 7}, LevelCase{153.75f, 8}, LevelCase{10000.f, 8}));

TEST_F(PraiseTest, BelowTheLimitNothingShowsAndNoCheckFollows) {
    ball(14.9f, true);
    EXPECT_FALSE(praise->getHeightLabel()->isVisible());
    EXPECT_FALSE(praise->isPending());
    // The climb stayed under 15 m and left no check pending, so this fall must neither praise nor
    // start the label's shrink.
    ball(14.9f, false);
    EXPECT_TRUE(delegate.heights.empty());
    EXPECT_EQ(praise->getHeightLabel()->getNumberOfRunningActions(), 0u);
}

TEST_F(PraiseTest, ClimbingShowsTheLiveHeightGrowingWithJitter) {
    ball(15.f, true);
    EXPECT_TRUE(praise->isPending());
    EXPECT_TRUE(praise->getHeightLabel()->isVisible());
    EXPECT_EQ(praise->getHeightLabel()->getString(), "15 m");
    float low = praise->getHeightLabel()->getScale();
    // The jitter makes the scale vary from run to run, so a range 0.09 wide is checked instead of
    // one value. The extra 1e-6 absorbs float rounding.
    EXPECT_GE(low, 0.25f);
    EXPECT_LE(low, 0.34f + 1e-6f);

    ball(200.9f, true);
    // The text cuts the fraction off: 200.9 m reads "200 m", not 201.
    EXPECT_EQ(praise->getHeightLabel()->getString(), "200 m");
    float high = praise->getHeightLabel()->getScale();
    EXPECT_GE(high, 2.f);
    EXPECT_LE(high, 2.09f + 1e-6f);
}

TEST_F(PraiseTest, OnlyTheFirstPraiseAfterAKickCountsUntilTheNextKick) {
    // 30 m lies between 22.5 and 33.75, which is level 1, the lowest that earns praise.
    ball(30.f, true);
    ball(30.5f, false);  // the check uses the last climbing height
    ASSERT_EQ(delegate.heights.size(), 1u);
    EXPECT_FLOAT_EQ(delegate.heights[0], 30.f);
    EXPECT_TRUE(praise->getPraiseLabel()->isVisible());
    EXPECT_FALSE(praise->getPraiseLabel()->getString().empty());
    EXPECT_FALSE(praise->isPending());
    EXPECT_EQ(praise->getHeightLabel()->getString(), "30 m");

    // A second climb and fall without a kick: the height label only shrinks.
    ball(60.f, true);
    // A new climb hides the word left over from the previous fall.
    EXPECT_FALSE(praise->getPraiseLabel()->isVisible());
    ball(60.f, false);
    // 60 m is level 3 and would earn praise by height, so the missing kick is what holds it back.
    EXPECT_EQ(delegate.heights.size(), 1u);
    EXPECT_FALSE(praise->getPraiseLabel()->isVisible());
    EXPECT_EQ(praise->getHeightLabel()->getString(), "60 m");
    // No frame has run since the fall, so this is still the scale the shrink starts from.
    EXPECT_FLOAT_EQ(praise->getHeightLabel()->getScale(), 1.5f);
    // 40 frames are about 0.67 s, a little more than the 0.6 s the shrink takes.
    for (int i = 0; i < 40; ++i) frame();  // 0.5 s to 0.8, then 0.1 s to 0
    EXPECT_FLOAT_EQ(praise->getHeightLabel()->getScale(), 0.f) << "the live height stayed on the screen";

    // The kick makes praise possible again, and the 70 m fall is then reported as the second
    // height.
    praise->onKick();
    ball(70.f, true);
    ball(70.f, false);
    ASSERT_EQ(delegate.heights.size(), 2u);
    EXPECT_FLOAT_EQ(delegate.heights[1], 70.f);
}

TEST_F(PraiseTest, ALevelZeroFallLeavesTheNextFallFreeToPraise) {
    // 20 m is above the 15 m limit, so a check is made, but below 22.5 m, so it yields level 0 and
    // does not use up the praise of this kick.
    ball(20.f, true);
    ball(20.f, false);
    EXPECT_TRUE(delegate.heights.empty());
    EXPECT_FALSE(praise->isPraised());
    EXPECT_FALSE(praise->getPraiseLabel()->isVisible());
    // The height label still plays its shrink.
    EXPECT_EQ(praise->getHeightLabel()->getNumberOfRunningActions(), 1u);

    ball(25.f, true);
    ball(25.f, false);
    EXPECT_EQ(delegate.heights.size(), 1u);
    EXPECT_TRUE(praise->isPraised());
}

TEST_F(PraiseTest, ThePraiseWordPopsAndShrinksAway) {
    ball(160.f, true);
    ball(160.f, false);
    engine::LabelBMFont* word = praise->getPraiseLabel();
    // The word starts from nothing; its growth needs frames, and none has run yet.
    EXPECT_FLOAT_EQ(word->getScale(), 0.f);
    // 0.1 s grow to 2, 0.1 s to 2.5, 0.5 s back to 2, 0.1 s shrink to 0.
    for (int i = 0; i < 12; ++i) frame();
    // 12 frames are 0.2 s, the peak between growing and shrinking back. The tolerance of 0.1
    // allows for a step that is slightly off the peak.
    EXPECT_NEAR(word->getScale(), 2.5f, 0.1f);
    // 12 + 36 = 48 frames are 0.8 s, exactly the sum 0.1 + 0.1 + 0.5 + 0.1 of the four steps.
    for (int i = 0; i < 36; ++i) frame();
    EXPECT_NEAR(word->getScale(), 0.f, 1e-3f);
    EXPECT_NEAR(praise->getHeightLabel()->getScale(), 0.f, 1e-3f);
}

}  // namespace
