// The game screen's frame loop, kicks and contacts on real Box2D worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/play/BombItem.h"
#include "Classes/play/CoinItem.h"
#include "Classes/play/ItemGenerator.h"
#include "Classes/play/NodePool.h"
#include "Classes/play/TimeItem.h"
#include "Classes/screens/Tutorial.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/ParticleBombExplode.h"
#include "PlayFixture.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatchNode.h"

using engine::Vec2;

namespace {

// Plays games on the fixture's screen: kicks go in through onBallHit, items are placed by hand
// from the node pool, and frames() moves time on before the tests read the game state, the ball's
// body and the red line. veteran() comes before start(), because a new player's game gets a
// tutorial and a smaller charge limit. The first kick starts the game and can behave specially, so
// tests of later kicks spend one first. The expected numbers use 32 points to the metre, 60 frames
// to the second and a gravity of 12.
constexpr float kNoUpgradeChargeLimit = 6000.f + 510.3f + 288.f;

int bodyCount(GameScreen* s) { return s->getWorld()->GetBodyCount(); }

// Keeps the ball in the air for `n` frames with kicks below the red line.
void keepAlive(PlayFixture& f, GameScreen* s, int n) {
    for (int i = 0; i < n; ++i) {
        // Kicking only a falling ball below 250 keeps the kick well under the red line, which
        // starts at 490; above the line it would be ignored. A kick of 15 rises 15² / 24, about
        // 9.4 m or 300 points, so the ball turns back near 550 and comes down for the next one.
        if (s->getBall()->getBody()->GetLinearVelocity().y < 0 && s->getBall()->getPositionY() < 250)
            s->onBallHit(Vec2(0, 15));
        f.frames(1);
    }
}

// Compares the body's position exactly after a full second: while the tutorial runs, neither
// gravity nor the kick may move the ball at all.
TEST_F(PlayFixture, FirstGameEverHasTheSmallChargeLimitAndFreezesForTheTutorial) {
    start();
    EXPECT_FLOAT_EQ(screen_->getSuperKickChargeLimit(), 3000.f);
    ASSERT_NE(screen_->getTutorial(), nullptr);
    Vec2 before = ball()->getPosition();
    screen_->onBallHit(Vec2(0, 30));  // ignored while the tutorial runs
    EXPECT_EQ(screen_->getGameState().getKicks(), 0);
    frames(60);
    EXPECT_EQ(ball()->getBody()->GetPosition(), b2Vec2(before.x / 32, before.y / 32));
}

// At 8 points per second the line covers 480 points, one screen height, in 60 seconds.
TEST_F(PlayFixture, LaterGamesHaveTheUpgradeChargeLimitAndARedLineSinkingInSixtySeconds) {
    veteran();
    start();
    EXPECT_EQ(screen_->getTutorial(), nullptr);
    EXPECT_FLOAT_EQ(screen_->getSuperKickChargeLimit(), kNoUpgradeChargeLimit);
    EXPECT_FLOAT_EQ(screen_->getRedLineY(), 490.f);
    EXPECT_FLOAT_EQ(screen_->getRedLineSpeed(), 8.f);
    EXPECT_FLOAT_EQ(screen_->getBombDetectorRange(), 1920.f);
}

TEST_F(PlayFixture, ABallOnTheFloorNeverReachesTheFire) {
    veteran();
    start();
    frames(600);
    GameState s = screen_->getGameState();
    EXPECT_FALSE(s.getGameStarted());
    EXPECT_FALSE(s.getGameFinished());
    EXPECT_EQ(s.getScore(), 0);
    EXPECT_GT(ball()->getPositionY(), 100.f);
    EXPECT_FLOAT_EQ(screen_->getRedLineY(), 490.f);  // no red line before the first kick
}

// No frame runs between the kick and the checks, so the floor body has to be destroyed inside
// onBallHit itself and not at the next step.
TEST_F(PlayFixture, FirstKickDestroysTheFloorAndStartsTheGame) {
    veteran();
    start();
    int bodies = bodyCount(screen_);
    screen_->onBallHit(Vec2(1, 12));
    EXPECT_EQ(screen_->getFloorBody(), nullptr);
    EXPECT_EQ(bodyCount(screen_), bodies - 1);
    EXPECT_TRUE(screen_->getGameState().getGameStarted());
    EXPECT_EQ(screen_->getGameState().getKicks(), 1);
    EXPECT_FLOAT_EQ(ballVelocity().y, 12.f);
}

TEST_F(PlayFixture, FirstKickOfTheFirstGameLeavesFastInBulletTime) {
    start();
    // Half a second more than the script lasts, so that rounding in the frame count cannot leave
    // the tutorial running and the kick ignored.
    frames(static_cast<int>(Tutorial::kScriptTime * 60) + 30);  // let the tutorial finish
    ASSERT_FALSE(screen_->getTutorial()->getTutorialRunning());
    screen_->onBallHit(Vec2(0, 8));
    EXPECT_FLOAT_EQ(ballVelocity().y, 20.f);
    EXPECT_TRUE(screen_->isBulletTimeActive());
}

// The rocket kick replaces the kick's speed instead of adding to it: (8, 15) leaves as (2, 72). It
// is spent by this one kick. The time scale jumps to 25 and falls by 40 / 60 in the first frame,
// to about 24.33; at that rate it is back at 1 after 24 / 40 = 0.6 s.
TEST_F(PlayFixture, RocketKickFliesAtSeventyTwoInSlowMotion) {
    veteran(1);
    start();
    ASSERT_TRUE(screen_->isRocketKickReady());
    screen_->onBallHit(Vec2(8, 15));
    EXPECT_FLOAT_EQ(ballVelocity().x, 2.f);
    EXPECT_FLOAT_EQ(ballVelocity().y, 72.f);
    EXPECT_FLOAT_EQ(screen_->getTimeScale(), 25.f);
    EXPECT_FALSE(screen_->isRocketKickReady());
    frames(1);  // back towards 1 at 40 per second of real time
    EXPECT_NEAR(screen_->getTimeScale(), 25.f - 40.f / 60.f, 1e-4);
}

TEST_F(PlayFixture, SuperKickNeedsMoreThanTheLimit) {
    veteran();
    start();
    screen_->onBallHit(Vec2(0, 5));
    frames(1);
    // Equal to the limit: an ordinary kick.
    screen_->setSuperKickCharge(screen_->getSuperKickChargeLimit());
    // A rising ball is not slowed by a weaker kick, so the ball is set falling first. The speed
    // read afterwards then comes from the kick alone and not from an earlier one.
    ball()->getBody()->SetLinearVelocity(b2Vec2(0, -1));
    screen_->onBallHit(Vec2(0, 10));
    EXPECT_FALSE(screen_->isSuperKickInFlight());
    EXPECT_FLOAT_EQ(ballVelocity().y, 10.f);
    // Above it: 20 k more, the charge empties and stays empty.
    screen_->setSuperKickCharge(screen_->getSuperKickChargeLimit() + 1);
    ball()->getBody()->SetLinearVelocity(b2Vec2(0, -1));
    screen_->onBallHit(Vec2(0, 10));
    EXPECT_TRUE(screen_->isSuperKickInFlight());
    // 11.34 is 20 k with k = 0.567, added on top of the kick's own 10.
    EXPECT_FLOAT_EQ(ballVelocity().y, 10.f + 11.34f);
    frames(30);
    EXPECT_FLOAT_EQ(screen_->getSuperKickCharge(), 0.f);
}

// 20 k and 40 k are taken in double from the float k and kept as floats.
// The strongest swipe on a ball that is not falling is exactly that 40 k,
// and it bursts; a super kick adds the float 20 k in float arithmetic.
struct KickEffectCase {
    const char* name;
    float vy;
    bool superKick;
    unsigned int bursts;
    float expectedVy;
};

class KickEffects : public PlayFixture, public ::testing::WithParamInterface<KickEffectCase> {};

TEST_P(KickEffects, UseTheFloatMultiplesOfK) {
    const KickEffectCase& c = GetParam();
    veteran();
    start();
    screen_->onBallHit(Vec2(0, 5));
    frames(1);
    ParticleBombExplode* explosion = nullptr;
    // The test has no direct access to the explosion, so it looks for it by type among the world
    // node's children. The assert below stops the test if none is there, before the pointer is
    // used.
    for (engine::Node* child : screen_->getWorldNode()->getChildren())
        if (auto* e = dynamic_cast<ParticleBombExplode*>(child)) explosion = e;
    ASSERT_NE(explosion, nullptr);
    // No frame runs between this reading and the next, so the difference is what this one kick
    // added and no particle can time out in between.
    unsigned int before = explosion->getParticleCount();
    if (c.superKick) screen_->setSuperKickCharge(screen_->getSuperKickChargeLimit() + 1);
    ball()->getBody()->SetLinearVelocity(b2Vec2(0, -1));
    screen_->onBallHit(Vec2(0, c.vy));
    EXPECT_EQ(explosion->getParticleCount() - before, c.bursts);
    EXPECT_EQ(ballVelocity().y, c.expectedVy);
}

// Multiplied in double and only then narrowed to float, in the same order as the game. The cases
// sit one float step apart, with a burst at kForty and none just below it, so a differently
// rounded value here would put them on the wrong side of the threshold.
const float kForty = static_cast<float>(40.0 * 0.567f);
const float kTwenty = static_cast<float>(20.0 * 0.567f);

INSTANTIATE_TEST_SUITE_P(
    Kick, KickEffects,
    ::testing::Values(KickEffectCase{"strongestSwipeBursts", kForty, false, 1, kForty},
                      KickEffectCase{"aHairLessDoesNot", std::nextafter(kForty, 0.f), false, 0,
                                     std::nextafter(kForty, 0.f)},
                      KickEffectCase{"superKickAddsTheFloatTwentyK", 10.0000019f, true, 0, 10.0000019f + kTwenty}),
    [](const ::testing::TestParamInfo<KickEffectCase>& info) { return info.param.name; });

TEST_F(PlayFixture, AKickAboveTheRedLineChangesNothing) {
    veteran();
    start();
    // A kick of 30 can rise 30² / 24 = 37.5 m, or 1200 points, which is ample to carry the ball
    // past the line at 490.
    kickAndClimb(30, 600);
    ASSERT_GT(ball()->getPositionY(), screen_->getRedLineY());
    b2Vec2 v = ballVelocity();
    screen_->onBallHit(Vec2(5, 40));
    EXPECT_EQ(screen_->getGameState().getKicks(), 1);
    EXPECT_EQ(ballVelocity(), v);
}

TEST_F(PlayFixture, ScoreIsThePathAndTheGameEndsInTheFire) {
    veteran();
    start();
    int gamesBefore = Player::sharedPlayer()->getGamesPlayed();
    screen_->onBallHit(Vec2(0, 15));
    // The limit of 1200 frames, 20 s, keeps the loop from running for ever if the game does not
    // end. The assert below tells the two ways out apart.
    for (int i = 0; i < 1200 && !screen_->getGameState().getGameFinished(); ++i) frames(1);
    // This is a copy, so it keeps the values from the moment of the end, and the later checks can
    // compare the live state with it.
    GameState s = screen_->getGameState();
    ASSERT_TRUE(s.getGameFinished());
    // Up about v²/2g and down again into the fire.
    EXPECT_GT(s.getScore(), 2 * 15 * 15 / 24 * 32);
    EXPECT_EQ(s.getHighestKick(), static_cast<int>(s.getHighestKick()));
    EXPECT_GE(s.getHighestKick(), 9);
    EXPECT_EQ(Player::sharedPlayer()->getGamesPlayed(), gamesBefore + 1);
    EXPECT_EQ(s.getCoinsAtEnd(), Player::sharedPlayer()->getCoins());

    // Contacts after the end book nothing: a coin put in the falling ball's way stays.
    CoinItem* coin = screen_->getNodePool()->createCoinItem();
    coin->addToWorldAtPosition(screen_->getWorld(), screen_->getItemsBatch(), ball()->getPosition());
    frames(2);
    EXPECT_EQ(screen_->getGameState().getCoinsPickedUp(), s.getCoinsPickedUp());
    EXPECT_TRUE(coin->isActive());
    // Kicks after the end are ignored too.
    screen_->onBallHit(Vec2(0, 30));
    EXPECT_EQ(screen_->getGameState().getKicks(), s.getKicks());
}

// Nine seconds after the first kick the line has not moved. Two more seconds make eleven, so it
// has sunk for about one second: 490 - 8 = 482. The half point of tolerance allows for a few
// frames more or less. The drawn kick line has to stay at the same height as the value the rules
// use.
TEST_F(PlayFixture, RedLineWaitsTenSecondsThenSinks) {
    veteran();
    start();
    screen_->onBallHit(Vec2(0, 12));
    keepAlive(*this, screen_, 540);  // 9 s
    ASSERT_FALSE(screen_->getGameState().getGameFinished());
    EXPECT_FLOAT_EQ(screen_->getRedLineY(), 490.f);
    keepAlive(*this, screen_, 120);
    EXPECT_LT(screen_->getRedLineY(), 490.f);
    EXPECT_NEAR(screen_->getRedLineY(), 490.f - 8.f * 1.f, 0.5f);
    EXPECT_FLOAT_EQ(screen_->getKickLine()->getPositionY(), screen_->getRedLineY());
}

// Before the first kick there is no game to lose, so the key skips the dialog. The screen is
// paused at once, and a transition is the running scene one frame later.
TEST_F(PlayFixture, BackKeyBeforeTheFirstKickLeavesAtOnce) {
    veteran();
    start();
    screen_->keyBackClicked();
    EXPECT_TRUE(screen_->isPaused());
    EXPECT_FALSE(screen_->getBackDialog()->isDialogShown());
    frames(1);
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

// The kick of 20 still has the ball climbing after ten frames, so a ball that stands still can
// only mean that the world is not being stepped. After onNo a single frame has to move it again.
TEST_F(PlayFixture, BackDialogFreezesTheGameAndNoResumesIt) {
    veteran();
    start();
    screen_->onBallHit(Vec2(0, 20));
    frames(10);
    screen_->keyBackClicked();
    ASSERT_TRUE(screen_->getBackDialog()->isDialogShown());
    b2Vec2 where = ball()->getBody()->GetPosition();
    float distance = screen_->getGameState().getTotalDistance();
    frames(30);
    EXPECT_EQ(ball()->getBody()->GetPosition(), where);
    EXPECT_EQ(screen_->getGameState().getTotalDistance(), distance);
    screen_->onNo(screen_->getBackDialog());
    frames(1);
    EXPECT_NE(ball()->getBody()->GetPosition(), where);
}

// Box2D forbids destroying a body while the world is stepping, so the contact can only book the
// coin, and its body goes after the step. The spare and body counts are read once the coin is in
// the world, so each changes by exactly one.
TEST_F(PlayFixture, ACoinTouchedIsBookedAndGoesBackToThePoolAfterTheStep) {
    veteran();
    start();
    kickAndClimb(15, 200);
    frames(2);
    NodePool* pool = screen_->getNodePool();
    CoinItem* coin = pool->createCoinItem();
    coin->addToWorldAtPosition(screen_->getWorld(), screen_->getItemsBatch(), ball()->getPosition());
    EXPECT_TRUE(coin->isActive());  // active while it still scales in
    size_t spares = pool->spareCoins();
    int bodies = bodyCount(screen_);
    int total = screen_->getItemGenerator()->getTotalCoins();
    frames(1);
    EXPECT_EQ(screen_->getGameState().getCoinsPickedUp(), 1);
    EXPECT_EQ(bodyCount(screen_), bodies - 1);
    EXPECT_EQ(pool->spareCoins(), spares + 1);
    EXPECT_EQ(coin->getParent(), nullptr);
    // The coin came straight from the pool and the generator never counted it. Its removal is
    // still subtracted, which is why the expected total stops at zero.
    EXPECT_EQ(screen_->getItemGenerator()->getTotalCoins(), std::max(0, total - 1));
}

TEST_F(PlayFixture, ABombBlowsTheBallAwayAtTwentyFive) {
    veteran();
    start();
    kickAndClimb(15, 200);
    BombItem* bomb = screen_->getNodePool()->createBombItem();
    Vec2 p = ball()->getPosition();
    // The offset (30, -40) is 50 points long. The ball is pushed the opposite way, (-30, 40) / 50
    // × 25 = (-15, 20).
    bomb->addToWorldAtPosition(screen_->getWorld(), screen_->getItemsBatch(), p + Vec2(30, -40));
    screen_->bombHit(bomb);
    EXPECT_NEAR(ballVelocity().x, -15.f, 1e-4);
    EXPECT_NEAR(ballVelocity().y, 20.f, 1e-4);
    EXPECT_TRUE(bomb->isMarkedForRemoval());
    EXPECT_FALSE(bomb->isActive());
    EXPECT_EQ(screen_->getGameState().getKicks(), 1);  // not a kick

    // Centred on the ball: a zero vector, the ball stops dead.
    BombItem* centred = screen_->getNodePool()->createBombItem();
    centred->addToWorldAtPosition(screen_->getWorld(), screen_->getItemsBatch(), p);
    // Copies the ball's position in metres, so that the difference is exactly zero. A tiny
    // remainder from converting points would still have a direction, and the ball would leave at
    // the full 25 instead of stopping.
    centred->getBody()->SetTransform(ball()->getBody()->GetPosition(), 0);
    screen_->bombHit(centred);
    EXPECT_EQ(ballVelocity(), b2Vec2(0, 0));
}

// Ten frames under a gravity of 12 would add 2 to the fall speed, so an exact -25 shows that
// gravity does not build up on a bomb. The spin differs from bomb to bomb between 5 and 15, hence
// the five samples.
TEST_F(PlayFixture, ABombFallsAtTwentyFiveWhateverTheGravityAndSpins) {
    veteran();
    start();
    for (int i = 0; i < 5; ++i) {
        BombItem* bomb = screen_->getNodePool()->createBombItem();
        bomb->addToWorldAtPosition(screen_->getWorld(), screen_->getItemsBatch(), Vec2(40.f + 50 * i, 3000));
        frames(10);
        EXPECT_FLOAT_EQ(bomb->getBody()->GetLinearVelocity().y, -25.f);
        EXPECT_FLOAT_EQ(bomb->getBody()->GetLinearVelocity().x, 0.f);
        float spin = bomb->getBody()->GetAngularVelocity();
        EXPECT_GE(spin, 5.f);
        EXPECT_LT(spin, 15.f);
    }
}

// The clock lifts the line by 8 × 18 × 0.75 = 108 points. It stops being active at the contact but
// stays in the scene while it pops: after 26 frames, 0.43 s, it still has a parent, and after 36
// frames, 0.6 s, it has none. The pool then hands out the same object, so the opacity and scale
// have to be reset before it is shown again.
TEST_F(PlayFixture, AClockStartsBulletTimeRaisesTheLineAndPopsBeforeItGoes) {
    veteran(2);
    start();
    kickAndClimb(15, 200);
    TimeItem* clock = screen_->getNodePool()->createTimeItem();
    clock->addToWorldAtPosition(screen_->getWorld(), screen_->getWorldNode(), ball()->getPosition());
    float line = screen_->getRedLineY();
    frames(1);
    EXPECT_TRUE(screen_->isBulletTimeActive());
    EXPECT_NEAR(screen_->getRedLineY(), line + 8.f * 18.f * 0.75f, 1e-3);
    EXPECT_FALSE(clock->isActive());
    frames(25);  // the pop takes 0.5 s of the engine's time
    EXPECT_NE(clock->getParent(), nullptr);
    frames(10);
    EXPECT_EQ(clock->getParent(), nullptr);
    // A reused clock shows again.
    TimeItem* again = screen_->getNodePool()->createTimeItem();
    EXPECT_EQ(again, clock);
    again->addToWorldAtPosition(screen_->getWorld(), screen_->getWorldNode(), Vec2(100, 3000));
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_FLOAT_EQ(again->getScale(), 1.f);
}

TEST_F(PlayFixture, BombsAboveTheScreenEachGetAnIndicatorAndSpareOnesHide) {
    veteran();
    start();
    kickAndClimb(15, 150);
    float y = ball()->getPositionY();
    BombItem* bombs[3];
    for (int i = 0; i < 3; ++i) {
        bombs[i] = screen_->getNodePool()->createBombItem();
        bombs[i]->addToWorldAtPosition(screen_->getWorld(), screen_->getItemsBatch(),
                                       Vec2(60.f + 90 * i, y + 700 + 300 * i));
    }
    frames(1);
    const auto& indicators = screen_->getBombIndicators();
    ASSERT_GE(indicators.size(), 3u);
    // Nearer bombs show bigger: (range - distance) / range, at least a quarter.
    std::vector<float> expected, shown;
    float range = screen_->getBombDetectorRange();
    // Uses the positions after the frame, since the bombs have already fallen a little. Placed
    // 700, 1000 and 1300 points above the ball with a range of 1920, they give scales of about
    // 0.64, 0.48 and 0.32, all clear of the lower limit of 0.25.
    for (BombItem* bomb : bombs)
        expected.push_back(std::max((range - (bomb->getPositionY() - ball()->getPositionY())) / range, 0.25f));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(indicators[i]->isVisible());
        shown.push_back(indicators[i]->getScale());
    }
    // Which indicator serves which bomb is not fixed, so both lists are sorted and only the sets
    // of sizes are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], expected[i], 0.02f);
    EXPECT_LT(shown[0], shown[2]);
    bombs[1]->setMarkedForRemoval(true);
    bombs[2]->setMarkedForRemoval(true);
    frames(2);
    EXPECT_TRUE(indicators[0]->isVisible());
    // Indicators are used from the front of the list, so with one bomb left the first stays in use
    // and every later one has to be hidden.
    for (size_t i = 1; i < indicators.size(); ++i) EXPECT_FALSE(indicators[i]->isVisible());
}

}  // namespace

namespace {

// A window size for the camera test. Under the usual NoBorder rule the tablet scales by 768 / 320
// = 2.4 and shows only 1024 / 2.4, about 427, of the 480 points of height, which puts its visible
// origin near 27. On the phone the origin is 0, so an origin that was ignored would go unnoticed
// there.
struct FrameSize {
    const char* name;
    float width, height;
};

class CameraAtTheVisibleOrigin : public PlayFixture, public ::testing::WithParamInterface<FrameSize> {};

TEST_P(CameraAtTheVisibleOrigin, TheWorldNeverScrollsBelowWhereItWasBuilt) {
    engine::Director* d = engine::Director::getInstance();
    // The frame and design sizes have to be set before start(), because the screen places its
    // world node at the visible origin when it is built.
    d->setFrameSize(GetParam().width, GetParam().height);
    d->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
    const float originY = d->getVisibleOrigin().y;
    veteran();
    start();
    const float built = screen_->getWorldNode()->getPositionY();
    EXPECT_NEAR(built, originY, 1e-3f);
    frames(1);
    EXPECT_NEAR(screen_->getWorldNode()->getPositionY(), originY, 1e-3f) << "the first frame moved the world";

    // Up and down again into the fire: the camera follows the climbing ball
    // down the world, but never lifts the world above its start, so the
    // ground and the fire are back in sight, on the visible bottom, at the end.
    screen_->onBallHit(Vec2(0, 20));
    // The extremes are tracked over every frame, because the final position alone would hide a
    // camera that went too high for a moment or never followed the ball. The kick of 20 rises
    // about 533 points, enough for the world to scroll down by more than 100.
    float lowest = built, highest = built;
    for (int i = 0; i < 1200 && !screen_->getGameState().getGameFinished(); ++i) {
        frames(1);
        lowest = std::min(lowest, screen_->getWorldNode()->getPositionY());
        highest = std::max(highest, screen_->getWorldNode()->getPositionY());
    }
    ASSERT_TRUE(screen_->getGameState().getGameFinished());
    EXPECT_LE(highest, originY + 1e-3f);
    EXPECT_LT(lowest, originY - 100.f) << "the camera did not follow the ball";
    EXPECT_NEAR(screen_->getWorldNode()->getPositionY(), originY, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraAtTheVisibleOrigin,
                         ::testing::Values(FrameSize{"Phone320x480", 320, 480},
                                           FrameSize{"Tablet768x1024", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
