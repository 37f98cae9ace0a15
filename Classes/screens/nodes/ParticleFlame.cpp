/*
 * Configures a flame that burns where its source is placed. Nothing here gives a particle any
 * motion, so a trail comes from moving the source between emissions. Setup leaves the active flag
 * as the base system set it; setIsActive changes it later.
 */
#include "Classes/screens/nodes/ParticleFlame.h"

#include "Classes/screens/nodes/ParticleEffectSetup.h"

using engine::Color4F;
using engine::Vec2;

ParticleFlame* ParticleFlame::create() {
    auto* flame = new ParticleFlame();
    flame->init();
    flame->autorelease();
    return flame;
}

bool ParticleFlame::init() {
    return initWithTotalParticles(kTotalParticles);
}

bool ParticleFlame::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;

    setDuration(kDurationInfinity);
    setGravity(Vec2(0, 0));
    setAngle(270);
    setAngleVar(10);
    // With zero speed the angle and its variance have no visible effect.
    setSpeed(0);
    setSpeedVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setPosition(Vec2(0, 0));
    setPosVar(Vec2(0, 0));
    setLife(0.75f);
    // Lives range from 0.25 to 1.25 seconds.
    setLifeVar(0.5f);
    setStartSize(90);
    setStartSizeVar(20);
    setEndSize(0);
    setEndSizeVar(0);
    // Alpha 1 ± 1 clamps: about half the particles start fully opaque.
    setStartColor(Color4F(0.5f, 0.25f, 0.36f, 1));
    setStartColorVar(Color4F(0, 0, 0, 1));
    setEndColor(Color4F(0.27f, 0.1f, 0.73f, 0));
    setEndColorVar(Color4F(0.3f, 0.05f, 0.48f, 0));
    // Reads the life set above, so it must follow setLife: 100 / 0.75 is about 133 particles per
    // second.
    setEmissionRate(getTotalParticles() / getLife());

    particle_effect::setTextureIfLoaded(this, "fire.png");
    setBlendAdditive(true);
    setPositionType(PositionType::Grouped);
    return true;
}

void ParticleFlame::setIsActive(bool active) {
    setActive(active);
}
