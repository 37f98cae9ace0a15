#pragma once

#include "engine/particle/ParticleSystemQuad.h"

/// Spinning stars thrown in every direction that turn red and vanish: a
/// complete effect not used by any screen. Built with the creator's pool
/// size. Main thread.
class ParticleStars : public engine::ParticleSystemQuad {
public:
    /// Sets every emitter parameter; false only when the base system fails.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    /// Writes the active flag only.
    virtual void setIsActive(bool active);

    ParticleStars() = default;
};
