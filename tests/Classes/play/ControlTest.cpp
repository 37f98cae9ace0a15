// The swipe control through the engine's touch dispatch, as a finger.
#include <gtest/gtest.h>

#include "Classes/play/Control.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/SlashLine.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"
#include "PlayFixture.h"
#include "engine/input/TouchDispatcher.h"

using engine::Vec2;

namespace {

class ControlTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        veteran();
        start();
        frames(1);
    }
    engine::TouchDispatcher* touches() { return engine::Director::getInstance()->getTouchDispatcher(); }
    Vec2 ballOnScreen() { return ball()->getPosition() + screen_->getWorldNode()->getPosition(); }
    float radius() { return ball()->getContentSize().width / 2 * ball()->getScale(); }
    int kicks() { return screen_->getGameState().getKicks(); }

    // A one-frame upward swipe from below the ball to above it.
    void swipeUp(int finger) {
        Vec2 c = ballOnScreen();
        touches()->touchBegan(finger, c - Vec2(0, radius() + 20));
        frames(1);
        touches()->touchMoved(finger, ballOnScreen() + Vec2(0, radius() + 40));
    }
};

TEST_F(ControlTest, AFastSwipeThroughTheBallKicksHard) {
    swipeUp(1);
    EXPECT_EQ(kicks(), 1);
    EXPECT_TRUE(screen_->getControl()->isKickLocked());
    // The strongest swipe, plus a little for the settling ball's fall.
    EXPECT_GE(ballVelocity().y, 40 * 0.567f - 1e-3f);
    EXPECT_LT(ballVelocity().y, 40 * 0.567f + 0.5f);
    touches()->touchEnded(1, Vec2());
    EXPECT_FALSE(screen_->getControl()->isKickLocked());
}

TEST_F(ControlTest, TheSameFingerCannotKickAgainForHalfASecond) {
    swipeUp(1);
    ASSERT_EQ(kicks(), 1);
    frames(5);
    ball()->getBody()->SetLinearVelocity(b2Vec2(0, -1));
    Vec2 c = ballOnScreen();
    touches()->touchMoved(1, c - Vec2(0, radius() + 20));
    frames(1);
    touches()->touchMoved(1, ballOnScreen() + Vec2(0, radius() + 20));
    EXPECT_EQ(kicks(), 1);
    frames(30);  // the lock lifts after 0.5 s; a finger held on the ball then kicks
    Vec2 held = ballOnScreen();
    touches()->touchMoved(1, held);
    frames(1);
    EXPECT_EQ(kicks(), 2);
}

TEST_F(ControlTest, ASecondFingerIsIgnored) {
    touches()->touchBegan(1, Vec2(5, 470));  // far from the ball
    swipeUp(2);
    EXPECT_EQ(kicks(), 0);
    touches()->touchEnded(2, Vec2());
    touches()->touchEnded(1, Vec2());
}

TEST_F(ControlTest, ATapOnTheLeftHalfPushesRight) {
    Vec2 c = ballOnScreen();
    touches()->touchBegan(1, c - Vec2(radius() / 2, 0));
    EXPECT_EQ(kicks(), 1);
    EXPECT_GT(ballVelocity().x, 0.f);
    EXPECT_FLOAT_EQ(ballVelocity().y, 10.f);
}

TEST_F(ControlTest, TheTrailShowsTheLastFifthOfASecondAboveTheRedLineAndGoesWithTheFinger) {
    KvDrawing* drawing = screen_->getControl()->getDrawing();
    // A finger sweeping left and right along the bottom for a second, away from the ball.
    touches()->touchBegan(1, Vec2(20, 30));
    ASSERT_EQ(drawing->getElements()->count(), 1u);
    auto* trail = dynamic_cast<SlashLine*>(drawing->getElements()->objectAtIndex(0));
    ASSERT_NE(trail, nullptr);
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        touches()->touchMoved(1, Vec2(20.f + (i % 30) * 9.f, 30));
    }
    frames(1);
    ASSERT_FALSE(trail->getPoints().empty());
    const float oldestKept = drawing->getTime() - 0.2f - 1.f / 60;
    for (const auto& point : trail->getPoints()) EXPECT_GE(point.time, oldestKept);
    EXPECT_TRUE(trail->getUsesRedLine());
    Vec2 redLineOnScreen = screen_->getKickLine()->getPosition() + screen_->getWorldNode()->getPosition();
    EXPECT_NEAR(trail->getRedLinePos().y, redLineOnScreen.y, 1e-3f);
    EXPECT_EQ(kicks(), 0);

    touches()->touchEnded(1, Vec2(20, 30));
    EXPECT_EQ(drawing->getElements()->count(), 0u);
    EXPECT_EQ(drawing->getTime(), 0.f);
}

TEST_F(ControlTest, AFingerHeldOnTheBallNeverKicksWhileTheBackDialogIsOpenNorAfterNo) {
    swipeUp(1);
    touches()->touchEnded(1, Vec2());
    ASSERT_EQ(kicks(), 1);
    frames(40);  // past the kick lock
    const Vec2 finger(160, 150);
    // Puts the resting ball right under the finger.
    auto ballUnderFinger = [&] {
        Vec2 world = finger - screen_->getWorldNode()->getPosition();
        ball()->getBody()->SetTransform(b2Vec2(world.x / 32, world.y / 32), 0);
        ball()->getBody()->SetLinearVelocity(b2Vec2(0, 0));
        screen_->updateBodies();
    };
    touches()->touchBegan(1, finger + Vec2(100, 0));
    touches()->backKey();
    ASSERT_TRUE(screen_->isPaused());
    ballUnderFinger();
    touches()->touchMoved(1, finger);
    frames(30);
    screen_->onBallHit(Vec2(0, 10));
    EXPECT_EQ(kicks(), 1);
    EXPECT_EQ(ballVelocity().y, 0.f);

    touches()->backKey();  // answers the dialog: No, play goes on
    ASSERT_FALSE(screen_->isPaused());
    ballUnderFinger();
    touches()->touchMoved(1, finger);
    frames(1);
    EXPECT_EQ(kicks(), 1) << "the finger held through the dialog kicked";
    touches()->touchEnded(1, finger);
    // A new finger kicks again.
    frames(1);
    swipeUp(2);
    EXPECT_EQ(kicks(), 2);
}

}  // namespace
