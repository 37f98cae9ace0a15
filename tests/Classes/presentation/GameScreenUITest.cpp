// The HUD: score texts, the charge bar, the super-kick effects that start
// only once, and the badges' slides, on a running scene of 320 × 480.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Classes/screens/FillBar.h"
#include "Classes/screens/GameScreenUI.h"
#include "engine/label/LabelBMFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/widgets/StageFixture.h"

namespace {

struct ScoreCase {
    int score;
    const char* text;
};

class FormatScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(FormatScoreTest, OneSpaceBeforeTheLastThreeDigits) {
    EXPECT_EQ(formatScore(GetParam().score), GetParam().text);
}

// The space goes in once a score has three digits, even with nothing before it: 999 becomes "
// 999". Larger scores still get a single space, so 1234567 reads "1234 567".
INSTANTIATE_TEST_SUITE_P(Cases, FormatScoreTest,
                         ::testing::Values(ScoreCase{0, "0"}, ScoreCase{42, "42"},
                                           ScoreCase{999, " 999"}, ScoreCase{1000, "1 000"},
                                           ScoreCase{12345, "12 345"},
                                           ScoreCase{1234567, "1234 567"}));

class GameScreenUITest : public skykick::test::StageFixture {
protected:
    void SetUp() override {
        // The base class goes first because it provides the scene that the HUD is added to.
        StageFixture::SetUp();
        hud = GameScreenUI::create();
        ASSERT_NE(hud, nullptr);
        scene->addChild(hud);
    }
    // Adding a half rounds to the nearest frame, so a product just under a whole number loses
    // none: 0.7 s is 42 frames.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) frame();
    }
    // The filled share of the bar, from 0 to 1, is the horizontal scale of its fill sprite.
    float fill() const { return hud->getFillBar()->getFill()->getScaleX(); }

    GameScreenUI* hud = nullptr;
};

TEST_F(GameScreenUITest, ScoreLabelReadsTheSpacedScoreInTheTopLeftCorner) {
    hud->setDistance(1000);
    engine::LabelBMFont* score = hud->getScoreLabel();
    EXPECT_EQ(score->getString(), "Score: 1 000");
    engine::Rect box = score->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 10.f, 1e-3f);
    // The top edge sits 10 points below the screen's 480, matching the 10 points at the left.
    EXPECT_NEAR(box.getMaxY(), 470.f, 1e-3f);

    hud->setHighestKick(12);
    EXPECT_EQ(hud->getHighestKickLabel()->getString(), "Highest Kick: 12 meters");
    // Setting the text does not show this label.
    EXPECT_FALSE(hud->getHighestKickLabel()->isVisible());
}

TEST_F(GameScreenUITest, ChargeAtOrAboveTheLimitFillsTheBarAndStartsTheEffects) {
    hud->setMegaKickFillWithLimit(1500, 6000);
    EXPECT_FLOAT_EQ(fill(), 0.25f);
    EXPECT_FALSE(hud->isSuperKickShown());

    hud->setMegaKickFillWithLimit(6000, 6000);
    EXPECT_FLOAT_EQ(fill(), 1.f);
    EXPECT_TRUE(hud->isSuperKickShown());

    // 9000 / 6000 would be 1.5, but the fill stops at 1 and the effects stay on.
    hud->setMegaKickFillWithLimit(9000, 6000);
    EXPECT_FLOAT_EQ(fill(), 1.f);
    EXPECT_TRUE(hud->isSuperKickShown());

    // Falling below the limit switches the effects off without a separate call to hide them.
    hud->setMegaKickFillWithLimit(10, 6000);
    EXPECT_FALSE(hud->isSuperKickShown());
    // A charge that is not a number counts as empty.
    hud->getFillBar()->setFillPercent(std::nanf(""));
    EXPECT_FLOAT_EQ(fill(), 0.f);
    EXPECT_FLOAT_EQ(hud->getFillBar()->getRotation(), 0.f);
}

TEST_F(GameScreenUITest, SuperKickEffectsStartOnceWhenAskedEveryFrame) {
    srand48(1234);
    // Starting the effects uses two random numbers, so the next draw is the third after seed 1234.
    // The same seed is then replayed by hand, with two draws thrown away, to compare the third.
    hud->showSuperKickBadge();
    long afterShow = lrand48();
    srand48(1234);
    lrand48();
    lrand48();
    EXPECT_EQ(lrand48(), afterShow) << "the two shake angles take two draws";

    srand48(99);
    long firstOf99 = lrand48();
    srand48(99);
    // The effects already run from the call above. Ten more requests must leave the generator
    // untouched, so the next draw is still the first one of seed 99.
    for (int i = 0; i < 10; ++i) {
        hud->setMegaKickFillWithLimit(7000, 6000);
        frame();
    }
    EXPECT_EQ(lrand48(), firstOf99) << "asking again draws no new angles";
    // One action on each node shows that the repeated requests did not stack a second shake or
    // pulse.
    EXPECT_EQ(hud->getFillBar()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(hud->getFadeVision()->getNumberOfRunningActions(), 1u);

    // The red tint pulses between 64 and 128, the bar shakes within 14 degrees.
    int low = 255, high = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        low = std::min<int>(low, hud->getFadeVision()->getOpacity());
        high = std::max<int>(high, hud->getFadeVision()->getOpacity());
        EXPECT_LE(std::abs(hud->getFillBar()->getRotation()), 14.f);
    }
    // Frames need not land exactly on the ends of the pulse, hence 6 steps of slack at 64 and at
    // 128.
    EXPECT_LE(low, 70);
    EXPECT_GE(high, 122);

    hud->hideSuperKickBadge();
    EXPECT_FLOAT_EQ(hud->getFillBar()->getRotation(), 0.f);
    EXPECT_EQ(hud->getFillBar()->getNumberOfRunningActions(), 0u);
    // The bar straightens at once, but the tint fades out and needs these 12 frames.
    seconds(0.2f);
    EXPECT_EQ(hud->getFadeVision()->getOpacity(), 0);
}

TEST_F(GameScreenUITest, HidingEffectsThatDoNotRunLeavesTheTintAlone) {
    // An opacity set by hand would be lost if hiding started its fade out while no effect was
    // running.
    hud->getFadeVision()->setOpacity(50);
    hud->hideSuperKickBadge();
    EXPECT_EQ(hud->getFadeVision()->getOpacity(), 50);
    EXPECT_EQ(hud->getFadeVision()->getNumberOfRunningActions(), 0u);
}

TEST_F(GameScreenUITest, RocketBadgeSlidesBesideTheBarThenOut) {
    engine::Sprite* rocket = hud->getRocketBadge();
    ASSERT_FALSE(rocket->isVisible());
    // The hidden badge waits with its right edge on x = 0, just outside the left side of the
    // screen.
    EXPECT_NEAR(rocket->getBoundingBox().getMaxX(), 0.f, 1e-3f);
    hud->showRocketKick();
    EXPECT_TRUE(rocket->isVisible());
    seconds(0.6f);
    EXPECT_NEAR(rocket->getBoundingBox().getMaxX(), hud->getFillBar()->getBoundingBox().getMinX(),
                1e-3f);
    seconds(0.8f);  // still waiting, 1.4 s in
    EXPECT_NEAR(rocket->getBoundingBox().getMaxX(), hud->getFillBar()->getBoundingBox().getMinX(),
                1e-3f);
    // 0.6 + 0.8 + 0.7 = 2.1 s after the start the badge has waited and slid back out.
    seconds(0.7f);
    EXPECT_NEAR(rocket->getBoundingBox().getMaxX(), 0.f, 1e-3f);
}

TEST_F(GameScreenUITest, ClockBadgeSlidesInAndOutAndStaysVisible) {
    engine::Sprite* clock = hud->getClockBadge();
    engine::Vec2 home = clock->getPosition();
    // Hiding moves the badge only after it has been shown; otherwise a slide out from its home
    // would take it further away.
    hud->hideBulletTime();  // never shown: it stays where it is
    seconds(0.6f);
    EXPECT_NEAR(clock->getPositionX(), home.x, 1e-3f);
    EXPECT_FALSE(clock->isVisible());

    hud->showBulletTime();
    seconds(0.6f);
    EXPECT_TRUE(clock->isVisible());
    EXPECT_GT(clock->getPositionX(), home.x + 100.f);
    hud->hideBulletTime();
    seconds(0.6f);
    EXPECT_NEAR(clock->getPositionX(), home.x, 1e-3f);
    EXPECT_TRUE(clock->isVisible());
}

TEST_F(GameScreenUITest, AtTheEndTheBarAndTheScoreLeaveTheScreen) {
    // The bar is filled first so that the end of the game also has running effects to stop.
    hud->setMegaKickFillWithLimit(6000, 6000);
    hud->onGameDone();
    EXPECT_FALSE(hud->isSuperKickShown());
    seconds(0.2f);
    // Off the screen means the bar's top edge is at or below 0 and the score's bottom edge is at
    // or above 480.
    EXPECT_LE(hud->getFillBar()->getBoundingBox().getMaxY(), 1e-3f);
    EXPECT_GE(hud->getScoreLabel()->getBoundingBox().getMinY(), 480.f - 1e-3f);
}

}  // namespace
