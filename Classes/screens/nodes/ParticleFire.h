#pragma once

#include "engine/particle/ParticleSystemQuad.h"

/// The fire burning along the whole bottom edge of the play field. It emits
/// upwards for the whole life of the game screen; particles start across the
/// full window width, 10 to 20 points below the parent's origin. Owned by
/// its parent node. Main thread.
class ParticleFire : public engine::ParticleSystemQuad {
public:
    static constexpr unsigned int kTotalParticles = 100;

    /// A burning fire with its fixed pool, autoreleased.
    static ParticleFire* create();

    /// Builds with the fixed pool.
    bool init() override;
    /// Sets every emitter parameter; false only when the base system fails.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;

protected:
    ParticleFire() = default;
};
