#pragma once

#include "engine/particle/ParticleSystemQuad.h"

/// A grey smoke plume that grows as it drifts down: a complete effect kept
/// for a rocket trail, not used by any screen. Built with the creator's
/// pool size. Main thread.
class ParticleRocketSmoke : public engine::ParticleSystemQuad {
public:
    /// Sets every emitter parameter; false only when the base system fails.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    /// Writes the active flag only.
    virtual void setIsActive(bool active);

    ParticleRocketSmoke() = default;
};
