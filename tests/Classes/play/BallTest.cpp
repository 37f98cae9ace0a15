// The ball's body, its kicks and its fall-speed cap, in a real Box2D world.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>

#include "Classes/play/Ball.h"
#include "PlayFixture.h"
#include "Classes/screens/nodes/ParticleFlame.h"

namespace {

// Builds one ball in a small Box2D world of its own and checks its body settings, the velocity a
// kick leaves, the fall-speed cap and the fire. SetUp keeps a reference to both the parent node
// and the ball, and TearDown gives them back. The world is a member, so it still exists when the
// ball is released there. Kicks and updatePhysics are called directly and the world is never
// stepped, so no gravity creeps into the expected speeds.
class BallTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        world_ = std::make_unique<b2World>(b2Vec2(0, -12));
        parent_ = engine::Node::create();
        parent_->retain();
        ball_ = new Ball();
        ASSERT_TRUE(ball_->init(parent_, world_.get(), engine::Vec2(160, 240)));
    }
    void TearDown() override {
        ball_->release();
        parent_->release();
        engine::AutoreleasePool::getInstance().drain();
        PlayFixture::TearDown();
    }
    std::unique_ptr<b2World> world_;
    engine::Node* parent_ = nullptr;
    Ball* ball_ = nullptr;
};

TEST_F(BallTest, DefaultsWithoutUpgrades) {
    b2Body* body = ball_->getBody();
    b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.76f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 2.f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 2.f);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_FLOAT_EQ(ball_->getScale(), 1.f);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, ball_->getContentSize().width / 2 / 32);
    // Box2D positions are in metres of 32 points, so the ball created at x = 160 has its body at
    // 160 / 32 = 5.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 5.f);
    EXPECT_EQ(reinterpret_cast<Ball*>(body->GetUserData().pointer), ball_);
    // The flame is a sibling drawn under the ball.
    EXPECT_EQ(ball_->getParent(), parent_);
    EXPECT_EQ(parent_->getChildren().back(), ball_);
}

struct HitCase {
    const char* name;
    float currentVy;
    engine::Vec2 kick;
    bool keep;
    float expectedVy;
    bool fire;
};

class BallHit : public BallTest, public ::testing::WithParamInterface<HitCase> {};

// With keep false the greater vertical speed wins: 30 stays against a kick of 10, but -20 gives
// way to 12. With keep true the kick's 10 replaces even 30. The first case also shows that the
// fire depends on the kick, not on the resulting speed: the ball goes on at 30, above 24.5, and
// stays unlit.
TEST_P(BallHit, SetsTheVelocity) {
    const HitCase& c = GetParam();
    ball_->getBody()->SetLinearVelocity(b2Vec2(3, c.currentVy));
    ball_->hitWithDirection(c.kick, c.keep, false);
    EXPECT_FLOAT_EQ(ball_->getBody()->GetLinearVelocity().x, c.kick.x);
    EXPECT_FLOAT_EQ(ball_->getBody()->GetLinearVelocity().y, c.expectedVy);
    EXPECT_EQ(ball_->isFireShown(), c.fire);
}

INSTANTIATE_TEST_SUITE_P(
    Ball, BallHit,
    ::testing::Values(HitCase{"neverSlowsARisingBall", 30, {1, 10}, false, 30, false},
                      HitCase{"keepVelocityTakesTheKick", 30, {1, 10}, true, 10, false},
                      HitCase{"fallingBallTakesTheKick", -20, {-2, 12}, false, 12, false},
                      HitCase{"exactly24_5DoesNotLight", 0, {0, 24.5f}, false, 24.5f, false},
                      HitCase{"fasterLightsTheFire", 0, {0, 24.51f}, false, 24.51f, true}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

// The cap cuts -50 to -35 and leaves the sideways 2 alone. The flame has to take the node's
// position as it is at the update.
TEST_F(BallTest, FallSpeedIsCappedAndTheFlameFollows) {
    ball_->getBody()->SetLinearVelocity(b2Vec2(2, -50));
    ball_->setPosition(engine::Vec2(10, 20));
    ball_->updatePhysics();
    EXPECT_FLOAT_EQ(ball_->getBody()->GetLinearVelocity().y, -35.f);
    EXPECT_FLOAT_EQ(ball_->getBody()->GetLinearVelocity().x, 2.f);
    EXPECT_EQ(ball_->getFlame()->getSourcePosition(), engine::Vec2(10, 20));
}

TEST_F(BallTest, FireStaysUnlessForced) {
    ball_->showFire();
    ball_->hideFire(false);
    EXPECT_TRUE(ball_->isFireShown());
    ball_->hideFire(true);
    EXPECT_FALSE(ball_->isFireShown());
}

}  // namespace
