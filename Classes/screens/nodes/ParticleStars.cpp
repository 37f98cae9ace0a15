/*
 * Sets up an endless emitter: the base class first makes the particle pool, then one pass writes
 * motion, life, size, spin and colour, and last the texture and blending. Where the effect appears
 * is left to the owner, since the position is set to (0, 0).
 */
#include "Classes/screens/nodes/ParticleStars.h"

#include "Classes/screens/nodes/ParticleEffectSetup.h"
#include "engine/render/RenderTypes.h"

using engine::Color4F;
using engine::Vec2;

bool ParticleStars::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;

    setDuration(kDurationInfinity);
    setGravity(Vec2(0, -20));
    setAngle(0);
    setAngleVar(360);
    setSpeed(40);
    setSpeedVar(20);
    setRadialAccel(0);
    setRadialAccelVar(185);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setPosition(Vec2(0, 0));
    setPosVar(Vec2(0, 0));
    setLife(1.5f);
    setLifeVar(0.8f);
    setStartSize(35);
    setStartSizeVar(22);
    setEndSize(0);
    setEndSizeVar(0);
    setEndSpin(0);
    setEndSpinVar(1500);
    setStartColor(Color4F(0.75f, 0.75f, 0.75f, 1));
    setStartColorVar(Color4F(0.25f, 0.25f, 0.25f, 0));
    setEndColor(Color4F(1, 0, 0, 0));
    setEndColorVar(Color4F(0, 0, 0, 0));
    // Needs the life set above. A pool of 30 gives 30 / 1.5 = 20 particles a second, so new ones
    // come about as fast as old ones die.
    setEmissionRate(getTotalParticles() / getLife());

    particle_effect::setTextureIfLoaded(this, "star.png");
    // Premultiplied blending first, so that switching additive off keeps it.
    setBlendFunc(engine::BlendFunc::premultiplied());  // (one, one minus source alpha)
    setBlendAdditive(false);
    setPositionType(PositionType::Grouped);
    return true;
}

void ParticleStars::setIsActive(bool active) {
    setActive(active);
}
