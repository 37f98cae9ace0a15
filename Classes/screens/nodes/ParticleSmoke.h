#pragma once

#include "engine/particle/ParticleSystemQuad.h"

/// The puff of smoke when the ball drops into the fire. The game screen
/// switches it off at once and adds its particles by hand at the end of the
/// game. Owned by its parent node. Main thread.
class ParticleSmoke : public engine::ParticleSystemQuad {
public:
    static constexpr unsigned int kTotalParticles = 20;

    /// An emitting smoke with its fixed pool, autoreleased.
    static ParticleSmoke* create();

    bool init() override;
    /// Sets every emitter parameter; false only when the base system fails.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    /// Writes the active flag only: emission bookkeeping stays as it is.
    virtual void setIsActive(bool active);

protected:
    ParticleSmoke() = default;
};
