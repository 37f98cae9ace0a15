/*
 * Checks the particle simulation by its numbers, without drawing: how many particles live, where
 * they are and how their values change. Most tests build a system with makeSystem, step it by hand
 * with update or run, and read copies of the particles through getParticle. A rate of 0 leaves
 * addParticle as the sole source, which makes counts and indices predictable. The random
 * generator's seed is shared by all systems, so tests that compare random draws set it right
 * before adding. The last test lets the director do the stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StageFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/particle/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60;

/// A system that emits from the origin with no motion unless a test adds it.
ParticleSystem* makeSystem(unsigned int pool, float rate, float life) {
    ParticleSystem* s = ParticleSystem::createWithTotalParticles(pool);
    // The retain gives the test its own hold on the system, so each caller must end with release.
    s->retain();
    s->setEmissionRate(rate);
    s->setLife(life);
    s->setStartColor(Color4F(1, 1, 1, 1));
    s->setEndColor(Color4F(1, 1, 1, 1));
    return s;
}

void run(ParticleSystem* s, float seconds) {
    // Rounding matters because the division can land just under a whole number: 0.25 s must give
    // 15 frames, not 14.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) s->update(kFrame);
}

// At 20 per second, 0.25 s gives 5 particles and 0.45 s gives 9. From 0.5 s on, births and deaths
// balance at 20 × 0.5 = 10. The slack of 1 covers a birth or death falling on either side of a
// frame.
TEST(ParticleSystem, TheAliveCountFollowsTheRateThenLevelsOffAtRateTimesLife) {
    ParticleSystem* s = makeSystem(100, 20.f, 0.5f);
    run(s, 0.25f);
    EXPECT_NEAR(s->getParticleCount(), 5, 1);
    run(s, 0.2f);
    EXPECT_NEAR(s->getParticleCount(), 9, 1);
    // Past one life the oldest die as fast as new ones come.
    for (int second = 0; second < 3; ++second) {
        run(s, 1.f);
        EXPECT_NEAR(s->getParticleCount(), 10, 1);
    }
    s->release();
}

// The rate asks for 100 particles in the second, but only 5 slots exist, and a life of 10 s frees
// none of them meanwhile.
TEST(ParticleSystem, NoParticleIsAddedWhileThePoolIsFullByEmissionOrByHand) {
    ParticleSystem* s = makeSystem(5, 100.f, 10.f);
    run(s, 1.f);
    EXPECT_EQ(s->getParticleCount(), 5u);
    EXPECT_TRUE(s->isFull());
    EXPECT_FALSE(s->addParticle());
    EXPECT_EQ(s->getParticleCount(), 5u);
    s->release();
}

TEST(ParticleSystem, AnInactiveSystemTakesHandAddedParticlesThatAgeAndMove) {
    ParticleSystem* s = makeSystem(20, 40.f, 0.5f);
    s->setActive(false);
    s->setSpeed(300.f);
    // Four coins flying apart, as a pickup burst adds them.
    for (int i = 0; i < 4; ++i) {
        // The angles are 0, 90, 180 and 270 degrees. Each particle takes the angle set at the
        // moment it is added.
        s->setAngle(static_cast<float>(i * 360 / 4));
        s->setSourcePosition(Vec2(50, 60));
        ASSERT_TRUE(s->addParticle());
    }
    s->update(0.f);  // shows them at once without moving them
    ASSERT_EQ(s->getParticleCount(), 4u);
    run(s, 0.25f);
    EXPECT_EQ(s->getParticleCount(), 4u);  // nothing emitted on its own
    for (unsigned int i = 0; i < 4; ++i) {
        const Particle p = s->getParticle(i);
        // 300 points per second for 0.25 s is 75 points, whatever the direction.
        EXPECT_NEAR((p.position - Vec2(50, 60)).length(), 75.f, 0.5f);
    }
    // The extra frame carries the particles past their 0.5 s life even if the summed frame times
    // fall slightly short of it.
    run(s, 0.25f + kFrame);
    EXPECT_EQ(s->getParticleCount(), 0u);
    s->release();
}

TEST(ParticleSystem, FiveBurstsFillAPoolOfTwentyAndASixthShowsNothing) {
    ParticleSystem* s = makeSystem(20, 40.f, 0.5f);
    s->setActive(false);
    int added = 0;
    for (int burst = 0; burst < 6; ++burst) {
        for (int i = 0; i < 4; ++i) added += s->addParticle() ? 1 : 0;
        s->update(0.05f);
    }
    EXPECT_EQ(added, 20);
    s->release();
}

TEST(ParticleSystem, TheActiveFlagIsWrittenAsIsAndEmissionResumesAtOnce) {
    ParticleSystem* s = makeSystem(100, 100.f, 0.75f);
    run(s, 0.5f);
    // Elapsed time stands still while the system is inactive; the check after the pause relies on
    // this reading being taken before the switch.
    float elapsed = s->getElapsed();
    s->setActive(false);
    unsigned int alive = s->getParticleCount();
    run(s, 0.1f);
    EXPECT_LT(s->getParticleCount(), alive + 1);  // live ones fade out, none added
    EXPECT_FLOAT_EQ(s->getElapsed(), elapsed);
    EXPECT_FALSE(s->isActive());
    s->setActive(true);
    // Earlier particles were all born at the origin and have no speed, so one found at exactly
    // (30, 40) must be new. One frame at 100 per second is worth about 1.7 particles, enough for
    // at least one birth.
    s->setSourcePosition(Vec2(30, 40));
    s->update(kFrame);
    bool foundNew = false;
    for (unsigned int i = 0; i < s->getParticleCount(); ++i)
        if (s->getParticle(i).position == Vec2(30, 40)) foundNew = true;
    EXPECT_TRUE(foundNew);
    s->release();
}

// The timed emitter stops after 1 s and its last particles die 0.2 s later, so by 3 s it is both
// inactive and empty. The endless one has no duration set and hovers around 10 × 0.2 = 2
// particles.
TEST(ParticleSystem, AFiniteDurationStopsTheEmitterButEndlessNeverDoes) {
    ParticleSystem* endless = makeSystem(100, 10.f, 0.2f);
    ParticleSystem* timed = makeSystem(100, 10.f, 0.2f);
    timed->setDuration(1.f);
    run(endless, 3.f);
    run(timed, 3.f);
    EXPECT_TRUE(endless->isActive());
    EXPECT_GT(endless->getParticleCount(), 0u);
    EXPECT_FALSE(timed->isActive());
    EXPECT_EQ(timed->getParticleCount(), 0u);
    endless->release();
    timed->release();
}

// Each value is drawn from base minus variance to base plus variance: x from 0 to 320, y from -20
// to -10. With 2000 draws the extremes should come within 2 points of the x limits.
TEST(ParticleSystem, VariancesSpreadOverTheFullRangeAndColoursAreClamped) {
    ParticleSystem* s = makeSystem(2000, 0.f, 1.f);
    s->setSourcePosition(Vec2(160, -15));
    s->setPosVar(Vec2(160, 5));
    s->setStartColor(Color4F(0.5f, 0.25f, 0.36f, 1.f));
    s->setStartColorVar(Color4F(0, 0, 0, 1.f));
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    int opaque = 0;
    for (int i = 0; i < 2000; ++i) s->addParticle();
    for (unsigned int i = 0; i < s->getParticleCount(); ++i) {
        const Particle p = s->getParticle(i);
        minX = std::fmin(minX, p.position.x);
        maxX = std::fmax(maxX, p.position.x);
        minY = std::fmin(minY, p.position.y);
        maxY = std::fmax(maxY, p.position.y);
        ASSERT_GE(p.color.a, 0.f);
        ASSERT_LE(p.color.a, 1.f);
        // Alpha is drawn from 0 to 2, and the upper half of that range is clamped to exactly 1, so
        // comparing with == is sound here.
        if (p.color.a == 1.f) ++opaque;
    }
    EXPECT_GE(minX, 0.f);
    EXPECT_LT(minX, 2.f);
    EXPECT_LE(maxX, 320.f);
    EXPECT_GT(maxX, 318.f);
    EXPECT_GE(minY, -20.f);
    EXPECT_LE(maxY, -10.f);
    // 1 ± 1 clamped: about half start fully opaque.
    EXPECT_NEAR(opaque, 1000, 100);
    s->release();
}

// Half way through a life of 1 s the size is 64 + (556 - 64) / 2 = 310, green has risen to 0.5,
// alpha has fallen to 0.5 and the spin is 45 degrees.
TEST(ParticleSystem, SizeColourAndSpinGoLinearlyFromStartToEndOverTheLife) {
    ParticleSystem* s = makeSystem(1, 0.f, 1.f);
    s->setStartSize(64.f);
    s->setEndSize(556.f);
    s->setStartColor(Color4F(1, 0, 0, 1));
    s->setEndColor(Color4F(1, 1, 1, 0));
    s->setStartSpin(0.f);
    s->setEndSpin(90.f);
    s->addParticle();
    run(s, 0.5f);
    const Particle p = s->getParticle(0);
    EXPECT_NEAR(p.size, 310.f, 0.5f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.rotation, 45.f, 0.1f);
    s->release();
}

// Each acceleration acts alone for one 0.1 s step, so 100 gives a velocity of 10. The position
// check also fixes the order: velocity changes first and the new one moves the particle, so x goes
// from 10 to 10 + 10 × 0.1 = 11.
TEST(ParticleSystem, GravityRadialAndTangentialAccelerationsPushTheRightWays) {
    struct Case {
        Vec2 gravity;
        float radial, tangential;
        Vec2 expectedVelocity;  // after one 0.1 s step from (10, 0) at rest
    };
    const Case cases[] = {
        {Vec2(0, -20), 0, 0, Vec2(0, -2)},
        {Vec2(), 100, 0, Vec2(10, 0)},    // outwards from the node's origin
        {Vec2(), -100, 0, Vec2(-10, 0)},  // inwards
        {Vec2(), 0, 100, Vec2(0, 10)},    // a quarter turn counter-clockwise
    };
    for (const Case& c : cases) {
        ParticleSystem* s = makeSystem(1, 0.f, 10.f);
        s->setSourcePosition(Vec2(10, 0));
        s->setGravity(c.gravity);
        s->setRadialAccel(c.radial);
        s->setTangentialAccel(c.tangential);
        s->addParticle();
        s->update(0.1f);
        const Particle p = s->getParticle(0);
        EXPECT_NEAR(p.velocity.x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(p.velocity.y, c.expectedVelocity.y, 1e-4f);
        EXPECT_NEAR(p.position.x, 10.f + c.expectedVelocity.x * 0.1f, 1e-4f);
        s->release();
    }
}

// A particle copies its parameters at birth. Nothing dies here, so index 0 stays the first one
// added and index 1 the second.
TEST(ParticleSystem, AChangedParameterOrSourceOnlyAffectsLaterParticles) {
    ParticleSystem* s = makeSystem(10, 0.f, 5.f);
    s->setSourcePosition(Vec2(5, 5));
    s->setStartSize(10.f);
    s->setEndSize(10.f);
    s->addParticle();
    s->setSourcePosition(Vec2(100, 100));
    s->setStartSize(50.f);
    s->setEndSize(50.f);
    s->addParticle();
    s->update(0.f);
    EXPECT_EQ(s->getParticle(0).position, Vec2(5, 5));
    EXPECT_FLOAT_EQ(s->getParticle(0).size, 10.f);
    EXPECT_EQ(s->getParticle(1).position, Vec2(100, 100));
    EXPECT_FLOAT_EQ(s->getParticle(1).size, 50.f);
    s->release();
}

// The change per second is a difference spread over the life, so a life of 0 needs care: a NaN
// here would pass into the size on later steps.
TEST(ParticleSystem, AParticleOfNoLifeDiesWithoutNaNs) {
    ParticleSystem* s = makeSystem(4, 0.f, 0.f);
    s->setEndSize(10.f);
    ASSERT_TRUE(s->addParticle());
    EXPECT_FALSE(std::isnan(s->getParticle(0).deltaSize));
    s->update(kFrame);
    EXPECT_EQ(s->getParticleCount(), 0u);
    s->release();
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    auto firstX = [] {
        // Seeding inside the lambda restarts the sequence for each call; seeding once outside
        // would give the second system later draws.
        ParticleSystem::setRandomSeed(42);
        ParticleSystem* s = makeSystem(1, 0.f, 1.f);
        s->setPosVar(Vec2(100, 0));
        s->addParticle();
        float x = s->getParticle(0).position.x;
        s->release();
        return x;
    };
    EXPECT_EQ(firstX(), firstX());
}

// Particles are stepped several at a time; each must come out bit for bit
// as it would alone, whatever its neighbours (spun, pulled towards the
// origin, shrinking to nothing, dying at other times) and wherever it sits
// in the pool (a pool of seven leaves a short last group).
TEST(ParticleSystem, AParticleStepsExactlyAsItWouldAlone) {
    constexpr unsigned int kCount = 7;
    // Lives run from 0.1 to 0.9 s, so the particles die at different steps and the pool has to
    // fill gaps while others still move.
    auto setUp = [](ParticleSystem* s) {
        s->setGravity(Vec2(3, -40));
        s->setSpeed(60), s->setSpeedVar(50);
        s->setAngleVar(180);
        s->setPosVar(Vec2(30, 20));
        s->setLife(0.5f), s->setLifeVar(0.4f);
        s->setStartSize(20), s->setStartSizeVar(10), s->setEndSize(0), s->setEndSizeVar(5);
        s->setStartSpin(0), s->setStartSpinVar(90), s->setEndSpin(45);
        s->setStartColorVar(Color4F(0.5f, 0.5f, 0.5f, 0.5f));
        s->setEndColor(Color4F(0.2f, 0.4f, 0.6f, 0));
        s->setRadialAccel(0), s->setRadialAccelVar(40);
    };
    ParticleSystem* pool = makeSystem(kCount, 0.f, 1.f);
    setUp(pool);
    ParticleSystem* alone[kCount];
    for (unsigned int i = 0; i < kCount; ++i) {
        alone[i] = makeSystem(1, 0.f, 1.f);
        setUp(alone[i]);
        // Some particles are pulled, some are not.
        for (ParticleSystem* s : {pool, alone[i]}) {
            // With a radial base of 0, a variance of 0 leaves even-numbered particles without any
            // pull, so both kinds sit side by side in the pool.
            s->setRadialAccelVar(i % 2 ? 40.f : 0.f);
            // Reseeding before each addition makes the pool's particle i and the lone system i
            // draw identical values.
            ParticleSystem::setRandomSeed(100 + i);
            ASSERT_TRUE(s->addParticle());
        }
    }
    // The comparison is exact on purpose; a tolerance would hide differences between stepping in
    // groups and stepping alone.
    auto same = [](const Particle& a, const Particle& b) {
        return a.position == b.position && a.velocity == b.velocity && a.size == b.size &&
               a.rotation == b.rotation && a.timeToLive == b.timeToLive && a.color.r == b.color.r &&
               a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
    };
    // One round of seven steps lasts 0.201 s and includes a step of zero. Sixty steps come to
    // about 1.69 s, well past the longest life of 0.9 s, so the pool must end empty.
    const float steps[] = {kFrame, kFrame, 0.f, 0.05f, kFrame, 0.001f, 0.1f};
    for (int step = 0; step < 60; ++step) {
        const float dt = steps[step % 7];
        pool->update(dt);
        for (ParticleSystem* s : alone) s->update(dt);
        unsigned int living = 0;
        for (ParticleSystem* s : alone) living += s->getParticleCount();
        ASSERT_EQ(pool->getParticleCount(), living) << "step " << step;
        // The pool's order changes as particles die: find each by its spin rate.
        for (unsigned int k = 0; k < pool->getParticleCount(); ++k) {
            const Particle p = pool->getParticle(k);
            bool found = false;
            // The spin rate stays fixed through a particle's life and differs between the seeds,
            // which lets it serve as an identity. Dead lone systems are skipped, as they have no
            // particle 0 to read.
            for (ParticleSystem* s : alone)
                if (s->getParticleCount() && s->getParticle(0).deltaRotation == p.deltaRotation)
                    found = same(p, s->getParticle(0));
            EXPECT_TRUE(found) << "step " << step << ", particle " << k;
        }
    }
    EXPECT_EQ(pool->getParticleCount(), 0u);
    pool->release();
    for (ParticleSystem* s : alone) s->release();
}

class ParticlesOnStage : public skykick::test::StageFixture {};

TEST_F(ParticlesOnStage, RunsItselfOnStageAndKeepsParticlesInTheNodesSpace) {
    ParticleSystem* s = ParticleSystem::createWithTotalParticles(50);
    // This hold keeps the system alive after removeFromParent, so its count can still be read.
    s->retain();
    s->setEmissionRate(30.f);
    s->setLife(2.f);
    scene->addChild(s);
    for (int i = 0; i < 30; ++i) frame();
    // Thirty frames are 0.5 s, and 30 per second gives 15. The life of 2 s means particle 0 is
    // still the same one after the next frame.
    EXPECT_NEAR(s->getParticleCount(), 15, 1);
    Vec2 before = s->getParticle(0).position;
    s->setPosition(Vec2(0, 300));  // the world node scrolls with the camera
    frame();
    EXPECT_EQ(s->getParticle(0).position, before);
    s->removeFromParent();
    unsigned int alive = s->getParticleCount();
    frame();  // off stage: nobody steps it
    EXPECT_EQ(alive, s->getParticleCount());
    s->release();
}

}  // namespace
