// The ball playground behind the menus: a real Box2D world in a box the
// size of the screen, steered by tilting.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/play/Ball.h"
#include "Classes/play/Box2dAdapter.h"
#include "Classes/screens/BallScreenBase.h"
#include "MenuFixture.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"

namespace {

using skykick::test::MenuFixture;

// Adds nothing but a create function, so the tests see the base screen's own behaviour.
class Playground : public BallScreenBase {
public:
    ENGINE_CREATE_FUNC(Playground)
};

class BallScreenBaseTest : public MenuFixture {
protected:
    Playground* playground() { return show(Playground::create()); }
    engine::Size visible() { return engine::Director::getInstance()->getVisibleSize(); }
};

TEST_F(BallScreenBaseTest, FlatTheBallComesToRestOnTheFloor) {
    Playground* p = playground();
    Ball* ball = p->getBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->getPositionX(), visible().width / 2, 0.01f);
    EXPECT_NEAR(ball->getPositionY(), visible().height / 2, 0.01f);
    advance(20.f);
    // The position is the ball's centre, so a ball lying on the floor at 0 sits one scaled radius
    // above it.
    float radius = ball->getContentSize().width * ball->getScale() / 2;
    EXPECT_NEAR(ball->getPositionY(), radius, 1.f);
    EXPECT_NEAR(ball->getPositionX(), visible().width / 2, 1.f);
    EXPECT_NEAR(ball->getBody()->GetLinearVelocity().Length(), 0.f, 0.05f);
    // The world node never moves here, so neither do the stars.
    EXPECT_FLOAT_EQ(p->getStars()->getTextureOffset().y, 0.f);
}

TEST_F(BallScreenBaseTest, TiltRollsTheBallToThatSideInsideTheWalls) {
    for (double tilt : {1.0, -1.0}) {
        SCOPED_TRACE(tilt);
        Playground* p = playground();
        engine::Acceleration reading;
        reading.x = tilt;
        touches()->accelerate(reading);
        // The reading is multiplied by 10, so a tilt of -1 gives a sideways gravity of -10. The
        // downward pull stays at -12 whatever the tilt.
        EXPECT_FLOAT_EQ(p->getWorld()->GetGravity().x, static_cast<float>(tilt * 10.0));
        EXPECT_FLOAT_EQ(p->getWorld()->GetGravity().y, -12.f);
        advance(6.f);
        Ball* ball = p->getBall();
        float radius = ball->getContentSize().width * ball->getScale() / 2;
        // The centre stops one radius short of the wall: at width - radius on the right, at radius
        // on the left.
        float wall = tilt > 0 ? visible().width - radius : radius;
        EXPECT_NEAR(ball->getPositionX(), wall, 1.5f);
        EXPECT_GE(ball->getPositionY(), radius - 1.f);
        p->removeFromParent();
    }
}

TEST_F(BallScreenBaseTest, ASettledBallWakesWhenTheDeviceTilts) {
    for (double tilt : {1.0, -1.0}) {
        SCOPED_TRACE(tilt);
        Playground* p = playground();
        Ball* ball = p->getBall();
        advance(20.f);  // flat: the ball settles and its body sleeps
        // The test depends on this state. Box2D does not wake a sleeping body when the world's
        // gravity changes, so the screen has to wake the ball itself or it would stay put.
        ASSERT_FALSE(ball->getBody()->IsAwake());
        const float x = ball->getPositionX();
        engine::Acceleration reading;
        reading.x = tilt;
        touches()->accelerate(reading);
        advance(1.f);
        EXPECT_GT(std::abs(ball->getPositionX() - x), 50.f);
        p->removeFromParent();
    }
}

TEST_F(BallScreenBaseTest, BodiesDriveTheirNodes) {
    Playground* p = playground();
    Ball* ball = p->getBall();
    // Places the body by hand and syncs without a physics step. One metre is 32 points, so 2 and 3
    // become 64 and 96. The angle turns from radians to degrees and changes sign: 0.5 becomes
    // about -28.65.
    ball->getBody()->SetTransform(b2Vec2(2.f, 3.f), 0.5f);
    p->updateBodies();
    EXPECT_FLOAT_EQ(ball->getPositionX(), 64.f);
    EXPECT_FLOAT_EQ(ball->getPositionY(), 96.f);
    EXPECT_NEAR(ball->getRotation(), -0.5f * 57.29578f, 1e-3f);
}

}  // namespace
