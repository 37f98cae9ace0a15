#pragma once

#include "engine/particle/ParticleSystemQuad.h"

/// Four small coins flying apart: shown by hand through `addBurst` on coin
/// and clock pickups and bomb hits. It never emits on its own. Owned by its
/// parent node (the game screen's world node). Main thread.
class ParticleBurst : public engine::ParticleSystemQuad {
public:
    static constexpr unsigned int kTotalParticles = 20;
    /// Coins of one burst.
    static constexpr int kParticlesPerBurst = 4;

    /// A silent burst effect with its fixed pool, autoreleased.
    static ParticleBurst* create();

    bool init() override;
    /// Sets every emitter parameter and clears the active flag; false only
    /// when the base system fails.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    /// Writes the active flag only.
    virtual void setIsActive(bool active);
    /// Four coins from `point` (node space), flying right, up, left and down
    /// 150 points in 0.5 s; fewer or none when the pool is full.
    virtual void addBurst(const engine::Vec2& point);

protected:
    ParticleBurst() = default;
};
