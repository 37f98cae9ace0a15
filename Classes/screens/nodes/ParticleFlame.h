#pragma once

#include "engine/particle/ParticleSystemQuad.h"

/// The flame that trails the ball after a hard kick. The ball switches it on
/// and off and moves its source position to itself every physics step; the
/// particles fall slowly behind. Owned by the ball's parent node. Main thread.
class ParticleFlame : public engine::ParticleSystemQuad {
public:
    static constexpr unsigned int kTotalParticles = 100;

    /// An emitting flame with its fixed pool, autoreleased.
    static ParticleFlame* create();

    bool init() override;
    /// Sets every emitter parameter; false only when the base system fails.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    /// Writes the active flag only: live particles finish their lives.
    virtual void setIsActive(bool active);

protected:
    ParticleFlame() = default;
};
