#pragma once

#include "engine/particle/ParticleSystemQuad.h"

// Small steps shared by the particle effects' building.
namespace particle_effect {

/// Shows the picture from the texture cache when it loads; a missing picture
/// leaves the system without a texture, silently.
void setTextureIfLoaded(engine::ParticleSystemQuad* system, const char* file);

/// The emitter's window width in design points.
float windowWidth();

}  // namespace particle_effect
