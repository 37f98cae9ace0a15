/*
 * Throws coins out in a cross by adding particles by hand to an inactive emitter.
 * initWithTotalParticles fixes speed, life and size once; addBurst then changes just the angle and
 * source position before each addParticle.
 */
#include "Classes/screens/nodes/ParticleBurst.h"

#include "Classes/screens/nodes/ParticleEffectSetup.h"

using engine::Color4F;
using engine::Vec2;

ParticleBurst* ParticleBurst::create() {
    auto* burst = new ParticleBurst();
    burst->init();
    burst->autorelease();
    return burst;
}

bool ParticleBurst::init() {
    return initWithTotalParticles(kTotalParticles);
}

bool ParticleBurst::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;

    setDuration(kDurationInfinity);
    setGravity(Vec2(0, 0));
    setAngle(270);
    setAngleVar(0);
    setSpeed(300);
    setSpeedVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setPosition(Vec2(0, 0));
    setPosVar(Vec2(0, 0));
    setLife(0.5f);
    setLifeVar(0);
    setStartSize(20);
    setStartSizeVar(0);
    // The colour stays opaque white to the end, so a coin disappears by shrinking to nothing
    // rather than by fading.
    setEndSize(0);
    setEndSizeVar(0);
    setStartColor(Color4F(1, 1, 1, 1));
    setStartColorVar(Color4F(0, 0, 0, 0));
    setEndColor(Color4F(1, 1, 1, 1));
    setEndColorVar(Color4F(0, 0, 0, 0));
    setEmissionRate(getTotalParticles() / getLife());

    particle_effect::setTextureIfLoaded(this, "coin-small.png");
    setBlendAdditive(true);
    setPositionType(PositionType::Grouped);
    setIsActive(false);
    return true;
}

void ParticleBurst::setIsActive(bool active) {
    setActive(active);
}

// The pool of 20 holds five full bursts at the same time.
void ParticleBurst::addBurst(const Vec2& point) {
    for (int i = 0; i < kParticlesPerBurst; ++i) {
        // Integer steps of a quarter turn: 0, 90, 180, 270 degrees; the
        // angle stays at 270 afterwards.
        setAngle(static_cast<float>(i * 360 / kParticlesPerBurst));
        setSourcePosition(point);
        addParticle();
    }
}
