/*
 * Configures a narrow column of smoke rising from the middle of the bottom edge. create and init
 * lead to initWithTotalParticles, which sets the whole look; setIsActive later switches emission
 * without touching it.
 */
#include "Classes/screens/nodes/ParticleSmoke.h"

#include "Classes/screens/nodes/ParticleEffectSetup.h"

using engine::Color4F;
using engine::Vec2;

ParticleSmoke* ParticleSmoke::create() {
    auto* smoke = new ParticleSmoke();
    smoke->init();
    smoke->autorelease();
    return smoke;
}

bool ParticleSmoke::init() {
    return initWithTotalParticles(kTotalParticles);
}

bool ParticleSmoke::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;

    setDuration(kDurationInfinity);
    setGravity(Vec2(0, 0));
    setAngle(90);
    setAngleVar(10);
    setSpeed(70);
    setSpeedVar(10);
    setRadialAccel(10);
    setRadialAccelVar(0);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setPosition(Vec2(particle_effect::windowWidth() / 2, -10));
    // Particles start within 20 points of the centre line, at heights from -20 to 0.
    setPosVar(Vec2(20, 10));
    setLife(1.5f);
    setLifeVar(0.25f);
    setStartSize(60);
    // Start sizes run from 30 to 90 against a fixed end size of 50, so some puffs grow while
    // others shrink.
    setStartSizeVar(30);
    setEndSize(50);
    setEndSizeVar(0);
    setStartColor(Color4F(0.8f, 0.8f, 0.8f, 1));
    setStartColorVar(Color4F(0.02f, 0.02f, 0.02f, 0));
    setEndColor(Color4F(0, 0, 0, 0));
    setEndColorVar(Color4F(0, 0, 0, 0));
    // Spreads the pool over one average life: 30 particles over 1.5 seconds would mean 20 per
    // second.
    setEmissionRate(getTotalParticles() / getLife());

    particle_effect::setTextureIfLoaded(this, "smoke.png");
    setBlendAdditive(false);
    setPositionType(PositionType::Grouped);
    return true;
}

void ParticleSmoke::setIsActive(bool active) {
    setActive(active);
}
