#pragma once

#include "engine/particle/ParticleSystemQuad.h"

/// The growing, fading explosion picture: one white explosion per `addBurst`
/// (bomb hits, strong kicks) and five red ones below the point per
/// `addNuclear` (the rocket kick). It never emits on its own. Owned by its
/// parent node (the game screen's world node). Main thread.
class ParticleBombExplode : public engine::ParticleSystemQuad {
public:
    static constexpr unsigned int kTotalParticles = 5;
    /// Explosions of one rocket launch.
    static constexpr int kNuclearParticles = 5;
    /// How far from the point the rocket launch's explosions may start, points.
    static constexpr float kNuclearSpread = 32.f;

    /// A silent explosion effect with its fixed pool, autoreleased.
    static ParticleBombExplode* create();

    bool init() override;
    /// Sets every emitter parameter and clears the active flag; false only
    /// when the base system fails.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    /// Writes the active flag only.
    virtual void setIsActive(bool active);
    /// One white explosion at `point` (node space), growing from 64 to 556
    /// points over 1 s; restores the look that `addNuclear` changes. Nothing
    /// shows while the pool is full.
    virtual void addBurst(const engine::Vec2& point);
    /// Five red explosions starting up to 32 points to either side of `point`
    /// and up to 32 below it, falling at 100 ± 40 points/s; as many as there
    /// are free slots. Draws from the C library's `lrand48`.
    virtual void addNuclear(const engine::Vec2& point);

protected:
    ParticleBombExplode() = default;
};
