/*
 * Configures a downward plume of smoke that spreads while it grows, using the pool size passed in.
 */
#include "Classes/screens/nodes/ParticleRocketSmoke.h"

#include "Classes/screens/nodes/ParticleEffectSetup.h"

using engine::Color4F;
using engine::Vec2;

bool ParticleRocketSmoke::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;

    setDuration(kDurationInfinity);
    setGravity(Vec2(0, 0));
    setAngle(270);
    setAngleVar(30);
    setSpeed(60);
    setSpeedVar(30);
    setRadialAccel(0);
    setRadialAccelVar(60);
    setTangentialAccel(0);
    // Radial and tangential pulls vary around zero, so particles swerve to either side and the
    // plume looks ragged.
    setTangentialAccelVar(80);
    setPosition(Vec2(0, 0));
    setPosVar(Vec2(0, 0));
    setLife(1.5f);
    setLifeVar(0.1f);
    setStartSize(40);
    setStartSizeVar(20);
    setEndSize(200);
    setEndSizeVar(0);
    setStartColor(Color4F(0.9f, 0.9f, 0.9f, 1));
    setStartColorVar(Color4F(0.05f, 0.05f, 0.05f, 0.2f));
    setEndColor(Color4F(0.2f, 0.2f, 0.2f, 0.3f));
    // End alpha lies between 0.05 and 0.55, so particles are still faintly visible when their life
    // ends.
    setEndColorVar(Color4F(0, 0, 0, 0.25f));
    setEmissionRate(getTotalParticles() / getLife());

    particle_effect::setTextureIfLoaded(this, "fire.png");
    // Ordinary blending lets the darkening grey cover the scene; additive blending could only
    // brighten it.
    setBlendAdditive(false);
    setPositionType(PositionType::Grouped);
    return true;
}

void ParticleRocketSmoke::setIsActive(bool active) {
    setActive(active);
}
