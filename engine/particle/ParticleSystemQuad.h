#pragma once

#include <cstdint>
#include <vector>

#include "engine/particle/ParticleSystem.h"

namespace engine {

/// A particle system that draws each particle as a square textured quad: edge
/// length = the particle's size, turned clockwise by its spin, tinted by its
/// colour, showing the whole texture. All live particles go out in one draw
/// call with the system's blend function. Without a texture nothing is
/// drawn. The quads are laid out only when the system is drawn and some of
/// it can be seen; the simulation itself runs every step either way. Main
/// thread only.
class ParticleSystemQuad : public ParticleSystem {
public:
    /// The largest pool one draw call can index.
    static constexpr unsigned int kMaxTotalParticles = 16383;

    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    bool init() override;
    /// Fails for 0 or more than `kMaxTotalParticles`.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;

    /// The quads of the live particles (the first `getParticleCount()`), in
    /// the node's space, laid out from the particles as they are now.
    const std::vector<Quad>& getQuads() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ParticleSystemQuad() = default;
    void layOutQuads() const;
    /// The world box the particles reach; false when none can reach the
    /// visible part of the target.
    bool maySeeAny(const Renderer& renderer, const AffineTransform& transform, Rect& worldBox) const;

    mutable std::vector<Quad> quads_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
