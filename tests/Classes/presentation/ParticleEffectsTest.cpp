// The play field's particle effects: pool limits of the hand-made bursts,
// where the rocket launch's explosions start, and the fire's spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Classes/screens/nodes/ParticleBombExplode.h"
#include "Classes/screens/nodes/ParticleBurst.h"
#include "Classes/screens/nodes/ParticleFire.h"
#include "Classes/screens/nodes/ParticleFlame.h"
#include "Classes/screens/nodes/ParticleRocketSmoke.h"
#include "Classes/screens/nodes/ParticleSmoke.h"
#include "Classes/screens/nodes/ParticleStars.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"

using engine::Vec2;

namespace {

class ParticleEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fire takes its width from the design size, so this has to be set before a test
        // creates one.
        engine::Director::getInstance()->setDesignResolutionSize(
            320, 480, engine::ResolutionPolicy::NoBorder);
    }
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
    // Steps the system directly at 60 Hz, with no scene or running director, so nothing else moves
    // or removes particles.
    static void advance(engine::ParticleSystem* s, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) s->update(1.f / 60);
    }
};

TEST_F(ParticleEffectsTest, ASixthBurstWithinHalfASecondShowsNothing) {
    ParticleBurst* burst = ParticleBurst::create();
    EXPECT_FALSE(burst->isActive());
    // Each burst adds four coins, and five bursts three frames apart fill the pool of 20 before
    // the first coins end at 0.5 s.
    for (int i = 0; i < 5; ++i) {
        burst->addBurst(Vec2(100, 200));
        EXPECT_EQ(burst->getParticleCount(), 4u * (i + 1));
        advance(burst, 0.05f);
    }
    burst->addBurst(Vec2(100, 200));
    EXPECT_EQ(burst->getParticleCount(), 20u);
    EXPECT_FLOAT_EQ(burst->getAngle(), 270.f);

    // Once the first burst's coins end, a new burst shows again.
    advance(burst, 0.27f);
    // 0.27 s rounds to 16 frames. The first burst is now 15 + 16 = 31 frames old, past its
    // 30-frame life, while the second is at 28 and still shows. That leaves 20 - 4 = 16.
    EXPECT_EQ(burst->getParticleCount(), 16u);
    burst->addBurst(Vec2(0, 0));
    EXPECT_EQ(burst->getParticleCount(), 20u);
}

TEST_F(ParticleEffectsTest, BurstCoinsFlyRightUpLeftAndDown) {
    ParticleBurst* burst = ParticleBurst::create();
    burst->addBurst(Vec2(100, 200));
    advance(burst, 0.25f);  // half the life: 75 points out
    bool seen[4] = {};
    for (unsigned int i = 0; i < burst->getParticleCount(); ++i) {
        Vec2 d = burst->getParticle(i).position - Vec2(100, 200);
        // A coin flying diagonally would be only about 53 points out on each axis, so passing 70
        // proves a straight direction.
        if (d.x > 70) seen[0] = true;
        if (d.y > 70) seen[1] = true;
        if (d.x < -70) seen[2] = true;
        if (d.y < -70) seen[3] = true;
        EXPECT_NEAR(d.length(), 75.f, 1.f);
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(ParticleEffectsTest, NuclearExplosionsStartBelowThePointAndNotFarToTheSide) {
    const Vec2 point(160, 300);
    // The start points are random, so the limits are tried with 200 seeds, each set before the
    // system is created.
    for (long seed = 1; seed <= 200; ++seed) {
        srand48(seed);
        ParticleBombExplode* explode = ParticleBombExplode::create();
        explode->addNuclear(point);
        ASSERT_EQ(explode->getParticleCount(), 5u);
        for (unsigned int i = 0; i < 5; ++i) {
            const engine::Particle p = explode->getParticle(i);
            EXPECT_LE(p.position.y, point.y);
            // The lowest start is 32 points below the point; the small extra allows for float
            // rounding.
            EXPECT_GT(p.position.y, point.y - 32.f - 1e-3f);
            EXPECT_GE(p.position.x, point.x - 32.f);
            EXPECT_LT(p.position.x, point.x + 32.f);
            EXPECT_LE(p.velocity.y, 0.f);  // straight down at 100 ± 40
            EXPECT_NEAR(p.velocity.x, 0.f, 1e-3f);
        }
        // Lets go of this round's system, so that 200 of them do not pile up until TearDown.
        engine::AutoreleasePool::getInstance().drain();
    }
}

TEST_F(ParticleEffectsTest, AfterNuclearTheExplosionPoolIsFullUntilOneEnds) {
    srand48(7);
    ParticleBombExplode* explode = ParticleBombExplode::create();
    explode->addNuclear(Vec2(0, 0));
    // The nuclear launch has taken all five slots, so this burst is dropped without an error.
    explode->addBurst(Vec2(50, 50));
    EXPECT_EQ(explode->getParticleCount(), 5u);
    // Nuclear lives are 2 ± 1.5 s: by 3.5 s all five are gone.
    advance(explode, 3.6f);
    EXPECT_EQ(explode->getParticleCount(), 0u);

    // A burst again shows a white explosion of 64 growing to 556 in exactly 1 s.
    explode->addBurst(Vec2(50, 50));
    ASSERT_EQ(explode->getParticleCount(), 1u);
    const engine::Particle p = explode->getParticle(0);
    EXPECT_FLOAT_EQ(p.size, 64.f);
    EXPECT_FLOAT_EQ(p.timeToLive, 1.f);
    EXPECT_EQ(p.color, engine::Color4F(1, 1, 1, 1));
    EXPECT_EQ(p.position, Vec2(50, 50));
    advance(explode, 0.5f);
    ASSERT_EQ(explode->getParticleCount(), 1u);
    // Growth is linear: halfway through its life the explosion measures 64 + 492 / 2 = 310.
    EXPECT_NEAR(explode->getParticle(0).size, 64.f + (556.f - 64.f) / 2, 1.f);
    // 30 + 33 frames make 1.05 s, just past the life of 1 s.
    advance(explode, 0.55f);
    EXPECT_EQ(explode->getParticleCount(), 0u);
}

TEST_F(ParticleEffectsTest, NuclearWhileAnExplosionLivesAddsOnlyIntoFreeSlots) {
    ParticleBombExplode* explode = ParticleBombExplode::create();
    explode->addBurst(Vec2(0, 0));
    explode->addBurst(Vec2(0, 0));
    // Two slots are taken, so only three of the five nuclear explosions fit, and the living ones
    // are kept.
    explode->addNuclear(Vec2(0, 0));
    EXPECT_EQ(explode->getParticleCount(), 5u);
}

TEST_F(ParticleEffectsTest, TheFireSpansTheWindowWidthJustBelowTheOrigin) {
    ParticleFire* fire = ParticleFire::create();
    EXPECT_TRUE(fire->isActive());
    EXPECT_TRUE(fire->isBlendAdditive());
    float minX = 1e9f, maxX = -1e9f;
    // The particles are added by hand and never updated, so the positions read below are their
    // start points. The pool holds exactly 100, and one more is refused.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(fire->addParticle());
    EXPECT_FALSE(fire->addParticle());
    for (unsigned int i = 0; i < fire->getParticleCount(); ++i) {
        // In the parent's (the world node's) coordinates.
        Vec2 p = fire->getParticle(i).position + fire->getPosition();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        EXPECT_GE(p.x, 0.f);
        EXPECT_LE(p.x, 320.f);
        EXPECT_GE(p.y, -20.f);
        EXPECT_LE(p.y, -10.f);
    }
    // Staying inside the window is not enough: a fire bunched in the middle would pass the checks
    // in the loop, so both sides must be reached as well.
    EXPECT_LT(minX, 40.f);
    EXPECT_GT(maxX, 280.f);
    EXPECT_FLOAT_EQ(fire->getEmissionRate(), 200.f);
}

TEST_F(ParticleEffectsTest, AboutHalfTheFlameStartsFullyOpaque) {
    ParticleFlame* flame = ParticleFlame::create();
    int opaque = 0;
    for (int i = 0; i < 100; ++i) flame->addParticle();
    for (unsigned int i = 0; i < flame->getParticleCount(); ++i) {
        float a = flame->getParticle(i).color.a;
        EXPECT_GE(a, 0.f);
        EXPECT_LE(a, 1.f);
        // An exact comparison is meant here, since fully opaque is 1 and not merely close to it.
        if (a == 1.f) ++opaque;
    }
    // This test sets no seed, so it accepts a wide band around the expected 50.
    EXPECT_GT(opaque, 25);
    EXPECT_LT(opaque, 75);
}

TEST_F(ParticleEffectsTest, ASwitchedOffFlameLetsItsParticlesFadeAndRestartsAtOnce) {
    ParticleFlame* flame = ParticleFlame::create();
    advance(flame, 0.5f);
    EXPECT_GT(flame->getParticleCount(), 0u);
    // Switching off stops new particles only; those already alive run out their lives during the
    // next 78 frames.
    flame->setIsActive(false);
    advance(flame, 1.3f);  // lives are at most 1.25 s
    EXPECT_EQ(flame->getParticleCount(), 0u);
    // The source moves while no particle is alive, so whatever appears after the restart must have
    // started at the new place.
    flame->setSourcePosition(Vec2(40, 60));
    flame->setIsActive(true);
    advance(flame, 1.f / 60);
    // Stops the test here if nothing was emitted, because particle 0 is read next.
    ASSERT_GT(flame->getParticleCount(), 0u);
    EXPECT_NEAR(flame->getParticle(0).position.x, 40.f, 1e-3f);
}

TEST_F(ParticleEffectsTest, SmokeIsAddedByHandAndEveryRateIsThePoolOverTheLife) {
    ParticleSmoke* smoke = ParticleSmoke::create();
    // Switched off, the smoke emits nothing by itself in a whole second, yet addParticle still
    // works.
    smoke->setIsActive(false);
    advance(smoke, 1.f);
    EXPECT_EQ(smoke->getParticleCount(), 0u);
    for (int i = 0; i < 10; ++i) smoke->addParticle();
    EXPECT_EQ(smoke->getParticleCount(), 10u);
    EXPECT_FALSE(smoke->isBlendAdditive());
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 20.f / 1.5f);

    // A new object starts with one reference and the handle adds its own. Without the release, the
    // object would never be freed.
    engine::RefPtr<ParticleRocketSmoke> rocket(new ParticleRocketSmoke());
    rocket->release();  // the handle keeps the only reference
    ASSERT_TRUE(rocket->initWithTotalParticles(30));
    EXPECT_FLOAT_EQ(rocket->getEmissionRate(), 30.f / 1.5f);
    engine::RefPtr<ParticleStars> stars(new ParticleStars());
    stars->release();
    // The rate follows the pool size given here: 12 particles over a life of 1.5 s make 8 a
    // second.
    ASSERT_TRUE(stars->initWithTotalParticles(12));
    EXPECT_FLOAT_EQ(stars->getEmissionRate(), 12.f / 1.5f);
    EXPECT_FALSE(stars->isBlendAdditive());
    EXPECT_EQ(stars->getGravity(), Vec2(0, -20));
    // An empty pool is refused, and the caller learns of it from the return value.
    EXPECT_FALSE(stars->initWithTotalParticles(0));
}

}  // namespace
