/*
 * Wraps two engine singletons for the effects' setup: the texture cache, where a null result skips
 * setTexture, and the director's window size.
 */
#include "Classes/screens/nodes/ParticleEffectSetup.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace particle_effect {

void setTextureIfLoaded(engine::ParticleSystemQuad* system, const char* file) {
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file))
        system->setTexture(texture);
}

float windowWidth() {
    return engine::Director::getInstance()->getWinSize().width;
}

}  // namespace particle_effect
