#include "engine/particle/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::min(1.f, std::max(0.f, v)) * 255.f));
}
}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create() {
    ParticleSystemQuad* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->init()) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
    ParticleSystemQuad* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystemQuad::init() {
    return initWithTotalParticles(kDefaultTotalParticles);
}

bool ParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
    if (numberOfParticles > kMaxTotalParticles) {
        logWarning("ParticleSystemQuad: a pool of %u particles is more than %u", numberOfParticles,
            kMaxTotalParticles);
        return false;
    }
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    quads_.assign(numberOfParticles, Quad());
    // Two triangles per quad over the strip order bl, br, tl, tr.
    indices_.resize(static_cast<size_t>(numberOfParticles) * 6);
    for (unsigned int i = 0; i < numberOfParticles; ++i) {
        uint16_t base = static_cast<uint16_t>(i * 4);
        uint16_t* out = &indices_[static_cast<size_t>(i) * 6];
        out[0] = base;
        out[1] = static_cast<uint16_t>(base + 1);
        out[2] = static_cast<uint16_t>(base + 2);
        out[3] = static_cast<uint16_t>(base + 3);
        out[4] = static_cast<uint16_t>(base + 2);
        out[5] = static_cast<uint16_t>(base + 1);
    }
    return true;
}

void ParticleSystemQuad::updateParticleQuad(unsigned int index, const Particle& p,
                                            const Vec2& drawPosition) {
    if (index >= quads_.size()) return;
    Quad& q = quads_[index];

    // Premultiplied pictures under normal blending take premultiplied colours;
    // additive blending weights by alpha itself.
    float a = std::min(1.f, std::max(0.f, p.color.a));
    bool premultiply = blend_.src == gl::kOne;
    float k = premultiply ? a : 1.f;
    Color4B color(toByte(p.color.r * k), toByte(p.color.g * k), toByte(p.color.b * k), toByte(a));
    q.bl.color = q.br.color = q.tl.color = q.tr.color = color;

    q.bl.texCoord = Tex2F(0, 1);
    q.br.texCoord = Tex2F(1, 1);
    q.tl.texCoord = Tex2F(0, 0);
    q.tr.texCoord = Tex2F(1, 0);

    float half = p.size * 0.5f;
    if (p.rotation != 0.f) {
        // Clockwise, like node rotation.
        float r = -degreesToRadians(p.rotation);
        float c = std::cos(r), s = std::sin(r);
        auto corner = [&](float x, float y) {
            return Vec2(drawPosition.x + x * c - y * s, drawPosition.y + x * s + y * c);
        };
        q.bl.position = corner(-half, -half);
        q.br.position = corner(half, -half);
        q.tl.position = corner(-half, half);
        q.tr.position = corner(half, half);
    } else {
        q.bl.position = Vec2(drawPosition.x - half, drawPosition.y - half);
        q.br.position = Vec2(drawPosition.x + half, drawPosition.y - half);
        q.tl.position = Vec2(drawPosition.x - half, drawPosition.y + half);
        q.tr.position = Vec2(drawPosition.x + half, drawPosition.y + half);
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || particleCount_ == 0) return;
    DrawCommand cmd = DrawCommand::fromVertices(&quads_[0].bl, static_cast<int>(particleCount_ * 4),
                                                Primitive::Triangles, transform);
    cmd.texture = texture_;
    cmd.blend = blend_;
    cmd.indices = indices_.data();
    cmd.count = static_cast<int>(particleCount_ * 6);
    renderer.draw(cmd);
}

}  // namespace engine
