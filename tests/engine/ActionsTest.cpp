/*
 * Runs engine actions on nodes in a running scene and checks the resulting positions, opacities,
 * callbacks and logged progress after a known number of frames. The fixture puts one node on stage
 * through the shared Director, and time moves only when a test asks for frames, so 6 frames are
 * 0.1 s and 30 are 0.5 s whatever the machine's speed. Tests usually run a few frames past an
 * action's end, so rounding in the summed steps does not matter. The easing curves are checked
 * apart from this, by calling the curve directly without a scene or frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

/// A running scene with one node, stepped by fixed frames.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
    }
    // Also lets go of the running scene, so `scene` and `node` must not be used afterwards and the
    // next test starts with a new stage.
    void TearDown() override { Director::getInstance()->end(); }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(dt);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

/// Records every progress value it gets.
class ProgressProbe : public ActionInterval {
public:
    static ProgressProbe* create(float duration, std::vector<float>* log) {
        auto* p = new ProgressProbe();
        p->initWithDuration(duration);
        p->log_ = log;
        p->autorelease();
        return p;
    }
    void update(float t) override { log_->push_back(t); }
    // A copy writes to the same log as its source, and the log is borrowed, so the vector must
    // outlive both.
    ProgressProbe* clone() const override { return create(duration_, log_); }
    std::vector<float>* log_ = nullptr;
};

// 0.1 s takes about 6 of the 10 frames. The overshooting last step must be cut to exactly 1,
// reported once, and the finished action must leave the node.
TEST_F(ActionsTest, IntervalActionEndsWithExactlyOne) {
    std::vector<float> log;
    node->runAction(ProgressProbe::create(0.1f, &log));
    frames(10);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), 1.f);
    EXPECT_EQ(std::count(log.begin(), log.end(), 1.f), 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A single frame has to finish the whole sequence: a step without length may not cost a frame of
// its own, not even the empty delay between the callbacks.
TEST_F(ActionsTest, ZeroLengthStepsOfASequenceAllRunInOrder) {
    std::vector<int> calls;
    node->runAction(Sequence::create({CallFunc::create([&] { calls.push_back(1); }),
                                      DelayTime::create(0.f),
                                      CallFunc::create([&] { calls.push_back(2); }),
                                      CallFunc::create([&] { calls.push_back(3); })}));
    frames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionsTest, SequenceMovesThenCallsBackWithTheNode) {
    Node* seen = nullptr;
    node->runAction(Sequence::create({MoveTo::create(0.5f, Vec2(100, 50)),
                                      CallFuncN::create([&](Node* n) { seen = n; })}));
    // 15 frames are 0.25 s, half of the move, so x is near 50 and the callback is still waiting.
    // The next 16 pass 0.5 s.
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.5f);
    EXPECT_EQ(seen, nullptr);
    frames(16);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_EQ(seen, node);
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestChild) {
    auto* spawn = Spawn::create({ScaleTo::create(0.25f, 2.f), FadeOut::create(0.5f)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(spawn);
    // At 20 frames (0.33 s) the 0.25 s scaling is done and must hold its end value while the fade
    // goes on. 31 frames pass the fade's 0.5 s.
    frames(20);
    EXPECT_EQ(node->getScale(), 2.f);
    EXPECT_GT(node->getOpacity(), 0);
    frames(11);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, RepeatedRelativeMovesAddUp) {
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3));
    frames(40);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingAndStopsByTag) {
    auto* spin = RepeatForever::create(RotateBy::create(1.f, 360.f));
    spin->setTag(7);
    node->runAction(spin);
    frames(150);
    // 150 frames are 2.5 turns, and the rotation is not wrapped at 360. Had the stop failed, the
    // 10 frames after it would add another 60 degrees.
    EXPECT_NEAR(node->getRotation(), 900.f, 1.f);
    EXPECT_EQ(node->getActionByTag(7), spin);
    node->stopActionByTag(7);
    frames(10);
    EXPECT_NEAR(node->getRotation(), 900.f, 1.f);
}

TEST_F(ActionsTest, RetainedActionRestartsWhenRunAgainAfterStopAll) {
    auto* move = MoveBy::create(0.5f, Vec2(0, 10));
    // Keeps the action alive once the node has dropped it, so the same object can be run a second
    // time. The second run starts from y = 10 and must add its full 10 again.
    move->retain();
    node->runAction(move);
    frames(60);
    node->stopAllActions();
    node->runAction(move);
    frames(60);
    EXPECT_NEAR(node->getPositionY(), 20.f, 1e-3f);
    move->release();
}

TEST_F(ActionsTest, CopiesRunIndependently) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* move = MoveBy::create(0.2f, Vec2(5, 5));
    node->runAction(move);
    other->runAction(move->clone());
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    EXPECT_EQ(other->getPosition(), Vec2(5, 5));
}

TEST_F(ActionsTest, FadeAndRotateToTheShortWay) {
    node->setOpacity(200);
    node->setRotation(350.f);
    node->runAction(Spawn::create({FadeTo::create(0.1f, 100), RotateTo::create(0.1f, 10.f)}));
    frames(3);
    // From 350 to 10 the short way is 20 degrees up through 360, so halfway the angle is above
    // 350; the long way would have brought it down.
    EXPECT_GT(node->getRotation(), 350.f);
    frames(10);
    EXPECT_EQ(node->getOpacity(), 100);
    // The turn may end at 370 or at 10; both reduce to 10 here.
    EXPECT_NEAR(std::fmod(node->getRotation() + 360.f, 360.f), 10.f, 1e-3f);
}

TEST_F(ActionsTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    Node* loose = Node::create();
    loose->retain();  // survives the pool drains until it is added
    loose->runAction(MoveTo::create(0.1f, Vec2(9, 9)));
    frames(10);
    EXPECT_EQ(loose->getPosition(), Vec2());
    scene->addChild(loose);
    // Gives back the reference taken above, only after the scene holds the node. The move then
    // starts from its beginning, as the earlier 10 frames did not count for it.
    loose->release();
    frames(10);
    EXPECT_EQ(loose->getPosition(), Vec2(9, 9));
}

struct EaseCase {
    const char* name;
    ActionEase* (*make)(ActionInterval*);
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchKnownCurves) {
    const EaseCase& c = GetParam();
    // The delay only gives the ease an action to wrap; it is never run.
    ActionEase* ease = c.make(DelayTime::create(1.f));
    EXPECT_NEAR(ease->ease(c.t), c.expected, 1e-4f) << c.name << " at " << c.t;
    EXPECT_NEAR(ease->ease(0.f), 0.f, 1e-6f);
    EXPECT_NEAR(ease->ease(1.f), 1.f, 1e-6f);
    // No frame runs here to empty the pool, so the actions made for this case are freed by hand.
    AutoreleasePool::getInstance().drain();
}

// These wrappers give the differently typed `create` functions the one signature that
// `EaseCase::make` can point to.
ActionEase* backIn(ActionInterval* a) { return EaseBackIn::create(a); }
ActionEase* backOut(ActionInterval* a) { return EaseBackOut::create(a); }
ActionEase* sineOut(ActionInterval* a) { return EaseSineOut::create(a); }
ActionEase* expOut(ActionInterval* a) { return EaseExponentialOut::create(a); }
ActionEase* elasticIn(ActionInterval* a) { return EaseElasticIn::create(a); }
ActionEase* elasticOut(ActionInterval* a) { return EaseElasticOut::create(a); }

// Results below 0 or above 1 are the overshoot that back and elastic curves are meant to have.
// Exponential out at 0.5, for example, is 1 - 2^-5 = 0.96875.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseValues,
    ::testing::Values(EaseCase{"backIn", backIn, 0.5f, -0.0876975f},
                      EaseCase{"backOut", backOut, 0.5f, 1.0876975f},
                      EaseCase{"sineOut", sineOut, 0.5f, 0.7071068f},
                      EaseCase{"exponentialOut", expOut, 0.5f, 0.96875f},
                      EaseCase{"elasticIn", elasticIn, 0.5f, -0.015625f},
                      EaseCase{"elasticOut", elasticOut, 0.5f, 1.015625f},
                      EaseCase{"elasticOutEarly", elasticOut, 0.1f, 1.25f}));

}  // namespace
