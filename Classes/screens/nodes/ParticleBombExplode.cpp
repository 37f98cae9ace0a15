/*
 * Keeps an inactive emitter whose particles are added by hand. addBurst and addNuclear share one
 * pool and one set of emitter parameters: each writes the look it needs, sets the source position
 * and then calls addParticle. Whatever neither of them writes, such as the downward angle, end
 * size and end colour, stays as initWithTotalParticles set it.
 */
#include "Classes/screens/nodes/ParticleBombExplode.h"

#include "Classes/play/Random.h"
#include "Classes/screens/nodes/ParticleEffectSetup.h"

using engine::Color4F;
using engine::Vec2;

ParticleBombExplode* ParticleBombExplode::create() {
    auto* explode = new ParticleBombExplode();
    explode->init();
    explode->autorelease();
    return explode;
}

bool ParticleBombExplode::init() {
    return initWithTotalParticles(kTotalParticles);
}

bool ParticleBombExplode::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;

    setDuration(kDurationInfinity);
    setGravity(Vec2(0, 0));
    setAngle(270);
    setAngleVar(0);
    setSpeed(0);
    setSpeedVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setPosition(Vec2(0, 0));
    setPosVar(Vec2(0, 0));
    setLife(1);
    setLifeVar(0);
    setStartSize(64);
    setStartSizeVar(0);
    setEndSize(556);
    setEndSizeVar(0);
    setStartColor(Color4F(1, 1, 1, 1));
    setStartColorVar(Color4F(0, 0, 0, 0));
    setEndColor(Color4F(1, 1, 1, 0));
    setEndColorVar(Color4F(0, 0, 0, 0));
    setEmissionRate(getTotalParticles() / getLife());

    particle_effect::setTextureIfLoaded(this, "bomb-explosion.png");
    setBlendAdditive(true);
    setPositionType(PositionType::Grouped);
    setIsActive(false);
    return true;
}

void ParticleBombExplode::setIsActive(bool active) {
    setActive(active);
}

// Every value that addNuclear changes has to be set back here, or a burst after a rocket kick
// would come out red, larger and moving.
void ParticleBombExplode::addBurst(const Vec2& point) {
    setStartColor(Color4F(1, 1, 1, 1));
    setStartColorVar(Color4F(0, 0, 0, 0));
    setSpeed(0);
    setLife(1);
    setSpeedVar(0);
    setStartSize(64);
    setLifeVar(0);
    setStartSizeVar(0);
    setSourcePosition(point);
    addParticle();
}

void ParticleBombExplode::addNuclear(const Vec2& point) {
    setStartColor(Color4F(1, 0, 0, 1));
    setStartColorVar(Color4F(0, 0, 0, 0));
    setSpeed(100);
    setSpeedVar(40);
    setStartSize(128);
    // Lives run from 0.5 to 3.5 seconds, so slots may stay taken well after the kick.
    setLifeVar(1.5f);
    setLife(2);
    setStartSizeVar(10);
    for (int i = 0; i < kNuclearParticles; ++i) {
        // Two draws in this order: x in [-32, 32), y in (-32, 0].
        float u1 = static_cast<float>(randomUnit());
        float u2 = static_cast<float>(randomUnit());
        // Separate statements fix the order of the draws, which constructor arguments would not.
        // With u1 = 0.75 and u2 = 0.25 the offset is (16, -8).
        Vec2 offset((u1 * 2 - 1) * kNuclearSpread, -u2 * kNuclearSpread);
        setSourcePosition(point + offset);
        addParticle();
    }
}
