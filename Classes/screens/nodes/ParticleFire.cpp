/*
 * Configures a continuous emitter that sends flames up from a strip below the screen's bottom
 * edge. All the work is done in initWithTotalParticles, which reads the window width once.
 */
#include "Classes/screens/nodes/ParticleFire.h"

#include "Classes/screens/nodes/ParticleEffectSetup.h"

using engine::Color4F;
using engine::Vec2;

ParticleFire* ParticleFire::create() {
    auto* fire = new ParticleFire();
    fire->init();
    fire->autorelease();
    return fire;
}

bool ParticleFire::init() {
    return initWithTotalParticles(kTotalParticles);
}

bool ParticleFire::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    float w = particle_effect::windowWidth();

    setDuration(kDurationInfinity);
    setGravity(Vec2(0, 0));
    setAngle(90);
    setAngleVar(10);
    setSpeed(100);
    setSpeedVar(40);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    // Across the whole width, 5 points either side of 15 below the origin.
    setPosition(Vec2(w / 2, -15));
    // The variance equals the centre, so x covers 0 to w: for a width of 320, 160 ± 160.
    setPosVar(Vec2(w / 2, 5));
    setLife(0.5f);
    // Lives last 0.25 to 0.75 seconds, which makes the flames uneven in height.
    setLifeVar(0.25f);
    setStartSize(70);
    setStartSizeVar(10);
    setEndSize(10);
    setEndSizeVar(10);
    setStartColor(Color4F(0.76f, 0.25f, 0.12f, 1));
    setStartColorVar(Color4F(0.5f, 0, 0, 0));
    // Under additive blending black adds no light, so flames die out although their alpha stays 1.
    setEndColor(Color4F(0, 0, 0, 1));
    setEndColorVar(Color4F(0, 0, 0, 0));
    // One life's worth of particles alive at a time: the pool is never short.
    setEmissionRate(getTotalParticles() / getLife());

    particle_effect::setTextureIfLoaded(this, "fire.png");
    setBlendAdditive(true);
    setPositionType(PositionType::Grouped);
    return true;
}
