#include "engine/particle/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Rounds to nearest like lround does for these values (0..255, never
// negative), without the library call: four of these per particle per frame.
// r | g << 8 | b << 16 | a << 24 as the bytes r, g, b, a in memory.
uint32_t littleEndianBytes(uint32_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap32(v);
#else
    return v;
#endif
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::min(1.f, std::max(0.f, v)) * 255.f + 0.5f);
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
    // Every particle shows the whole texture.
    Quad shape;
    shape.bl.texCoord = Tex2F(0, 1);
    shape.br.texCoord = Tex2F(1, 1);
    shape.tl.texCoord = Tex2F(0, 0);
    shape.tr.texCoord = Tex2F(1, 0);
    quads_.assign(numberOfParticles, shape);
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

const std::vector<Quad>& ParticleSystemQuad::getQuads() const {
    layOutQuads();
    return quads_;
}

void ParticleSystemQuad::layOutQuads() const {
    // Premultiplied pictures under normal blending take premultiplied colours;
    // additive blending weights by alpha itself.
    const bool premultiply = blend_.src == gl::kOne;
    const bool free = positionType_ == PositionType::Free;
    const Vec2 origin = worldOriginForDrawing();
    const float* x = field(kX);
    const float* y = field(kY);
    const float* startX = field(kStartX);
    const float* startY = field(kStartY);
    const float* red = field(kRed);
    const float* green = field(kGreen);
    const float* blue = field(kBlue);
    const float* alpha = field(kAlpha);
    const float* size = field(kSize);
    const float* rotation = field(kRotation);
    const unsigned int count = std::min(particleCount_, static_cast<unsigned int>(quads_.size()));
    unsigned int i = 0;
    // Four unturned particles at a time, each lane as the one-by-one code
    // below would lay it out.
    auto toBytes = [](Lanes v) {
        Lanes scaled = clampUnit(v) * broadcast(255.f);
        Lanes rounded = scaled + broadcast(0.5f);
        return __builtin_convertvector(rounded, LaneMask);
    };
    for (; i + kLanes <= count; i += kLanes) {
        const Lanes spin = loadLanes(rotation + i);
        const LaneMask turned = spin != broadcast(0.f);
        if (turned[0] | turned[1] | turned[2] | turned[3]) break;
        Lanes a = clampUnit(loadLanes(alpha + i));
        Lanes k = premultiply ? a : broadcast(1.f);
        LaneMask r8 = toBytes(loadLanes(red + i) * k), g8 = toBytes(loadLanes(green + i) * k);
        LaneMask b8 = toBytes(loadLanes(blue + i) * k), a8 = toBytes(a);
        Lanes atX = loadLanes(x + i), atY = loadLanes(y + i);
        if (free) {
            atX = atX - (broadcast(origin.x) - loadLanes(startX + i));
            atY = atY - (broadcast(origin.y) - loadLanes(startY + i));
        }
        const Lanes half = loadLanes(size + i) * broadcast(0.5f);
        const Lanes x0 = atX - half, x1 = atX + half, y0 = atY - half, y1 = atY + half;
        // The four bytes of each colour in memory order (r first).
        const LaneMask rgba = r8 | (g8 << 8) | (b8 << 16) | (a8 << 24);
        // Each corner's (x, y) of lanes 0 and 1, then of lanes 2 and 3,
        // side by side: one store of two floats a corner, none taken apart.
        const Lanes bl[2] = {pairsLow(x0, y0), pairsHigh(x0, y0)}, br[2] = {pairsLow(x1, y0), pairsHigh(x1, y0)};
        const Lanes tl[2] = {pairsLow(x0, y1), pairsHigh(x0, y1)}, tr[2] = {pairsLow(x1, y1), pairsHigh(x1, y1)};
        auto put = [&](auto which, unsigned int lane) {
            Quad& q = quads_[i + lane];
            const uint32_t bytes = littleEndianBytes(uint32_t(rgba[lane]));
            std::memcpy(static_cast<void*>(&q.bl.color), &bytes, sizeof bytes);
            q.br.color = q.tl.color = q.tr.color = q.bl.color;
            const unsigned int half = lane / 2;
            storePair<decltype(which)::value>(q.bl.position, bl[half]);
            storePair<decltype(which)::value>(q.br.position, br[half]);
            storePair<decltype(which)::value>(q.tl.position, tl[half]);
            storePair<decltype(which)::value>(q.tr.position, tr[half]);
        };
        using Low = std::integral_constant<unsigned int, 0>;
        using High = std::integral_constant<unsigned int, 1>;
        put(Low(), 0), put(High(), 1), put(Low(), 2), put(High(), 3);
    }
    for (; i < count; ++i) {
        Quad& q = quads_[i];
        float a = std::min(1.f, std::max(0.f, alpha[i]));
        float k = premultiply ? a : 1.f;
        Color4B color(toByte(red[i] * k), toByte(green[i] * k), toByte(blue[i] * k), toByte(a));
        q.bl.color = q.br.color = q.tl.color = q.tr.color = color;

        const Vec2 at = drawPositionOf(i, origin);
        float half = size[i] * 0.5f;
        if (rotation[i] != 0.f) {
            // Clockwise, like node rotation.
            float r = -degreesToRadians(rotation[i]);
            float c = std::cos(r), s = std::sin(r);
            auto corner = [&](float x, float y) { return Vec2(at.x + x * c - y * s, at.y + x * s + y * c); };
            q.bl.position = corner(-half, -half);
            q.br.position = corner(half, -half);
            q.tl.position = corner(-half, half);
            q.tr.position = corner(half, half);
        } else {
            q.bl.position = Vec2(at.x - half, at.y - half);
            q.br.position = Vec2(at.x + half, at.y - half);
            q.tl.position = Vec2(at.x - half, at.y + half);
            q.tr.position = Vec2(at.x + half, at.y + half);
        }
    }
}

bool ParticleSystemQuad::maySeeAny(const Renderer& renderer, const AffineTransform& t, Rect& worldBox) const {
    const Size& view = renderer.getDesignSize();
    auto outOfView = [&view](float minX, float minY, float maxX, float maxY) {
        return maxX < 0.f || maxY < 0.f || minX > view.width || minY > view.height;
    };
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The bottom fire spends most of a game far below the view: the bound
    // from what its particles were born with tells so without measuring them.
    if (reachBound(minX, minY, maxX, maxY)) {
        transformBox(t, minX, minY, maxX, maxY);
        if (outOfView(minX, minY, maxX, maxY)) return false;
    }
    if (!drawnReach(minX, minY, maxX, maxY)) return false;
    transformBox(t, minX, minY, maxX, maxY);
    // A little margin: the box must hold every vertex, whatever the rounding.
    const float margin = 0.01f;
    worldBox = Rect(minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin);
    return !outOfView(minX, minY, maxX, maxY);
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform) {
    Rect worldBox;
    if (!texture_ || particleCount_ == 0 || !maySeeAny(renderer, transform, worldBox)) return;
    layOutQuads();
    DrawCommand cmd = DrawCommand::fromVertices(&quads_[0].bl, static_cast<int>(particleCount_ * 4),
                                                Primitive::Triangles, transform);
    cmd.texture = texture_;
    cmd.blend = blend_;
    cmd.indices = indices_.data();
    cmd.count = static_cast<int>(particleCount_ * 6);
    cmd.indexedVertices = static_cast<int>(particleCount_ * 4);
    cmd.worldBounds = &worldBox;
    renderer.draw(cmd);
}

}  // namespace engine
