#include "engine/render/GradientStrip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/FlatRows.h"
#include "engine/render/OpacityMap.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VertexAttribute.h"

namespace engine {

namespace {

// More texel rows than this in view: minified, the strip would outgrow the
// pixels it saves.
constexpr int kMostRows = 1024;

// A texel as stored: its bytes R, G, B, A in memory order.
Color4B toColour(uint32_t rgba) {
    uint8_t b[4];
    std::memcpy(b, &rgba, sizeof b);
    return Color4B(b[0], b[1], b[2], b[3]);
}

}  // namespace

const DrawCommand* GradientStrip::strip(const DrawCommand& cmd, const CommandOpacity& facts) {
    // An opaque layer is a batch of its own anyway: drawn with another
    // program, it joins no fewer neighbours.
    if (!facts.inView || !facts.opaqueLayer || !cmd.texture) return nullptr;
    const CommandOpacity::Seen& s = facts.seen;
    const TexParams& params = cmd.texture->getTexParameters();
    if (params.minFilter != gl::kLinear || params.magFilter != gl::kLinear) return nullptr;
    const int h = cmd.texture->getPixelsHigh();
    if (params.wrapT == gl::kRepeat && (std::min(s.vAtY0, s.vAtY1) < 0.f || std::max(s.vAtY0, s.vAtY1) > 1.f))
        return nullptr;
    for (int i = 0; i < 4 && cmd.colors; ++i) {
        const Color4B& c = vertexAttribute<Color4B>(cmd.colors, cmd.stride, cmd.first + i);
        if (c != Color4B(255, 255, 255, 255)) return nullptr;
    }
    const OpacityMap::Box& f = facts.footprint;
    if (f.y1 - f.y0 > kMostRows) return nullptr;
    const OpacityMap* map = cmd.texture->getOpacityMap();
    if (!map || !map->flatRows().rowColours(f.x0, f.y0, f.x1, f.y1, rows_)) return nullptr;
    GLProgram* program = ShaderCache::getInstance()->programForKey(kShaderPositionColor);
    if (!program) return nullptr;

    // Texel row coordinate t (centres at i + 0.5) along y, and the colour a
    // linear filter reads there (clamped at the picture's edges).
    const float tA = s.vAtY0 * float(h), tB = s.vAtY1 * float(h);
    auto colourOf = [&](int row) { return rows_[size_t(std::clamp(row, 0, h - 1) - f.y0)]; };
    auto filtered = [&](float t) {
        const float x = t - 0.5f;
        const int i = int(std::floor(x));
        const float w = x - float(i);
        const Color4B a = toColour(colourOf(i)), b = toColour(colourOf(i + 1));
        auto mix = [w](uint8_t p, uint8_t q) { return uint8_t(std::lround(float(p) + (float(q) - float(p)) * w)); };
        return Color4B(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a));
    };
    positions_.clear();
    colours_.clear();
    auto row = [&](float y, const Color4B& c) {
        positions_.push_back(Vec2(s.x0, y));
        positions_.push_back(Vec2(s.x1, y));
        colours_.push_back(c);
        colours_.push_back(c);
    };
    // From y0 to y1: the ends, and a row at each texel centre between.
    row(s.y0, filtered(tA));
    const float tLo = std::min(tA, tB), tHi = std::max(tA, tB);
    const int first = int(std::floor(tLo - 0.5f)) + 1, last = int(std::ceil(tHi - 0.5f)) - 1;
    // A centre where no channel changes its slope lies on the line between
    // its neighbours: leaving it out paints the same.
    auto bends = [&](int i) {
        const Color4B a = toColour(colourOf(i - 1)), b = toColour(colourOf(i)), c = toColour(colourOf(i + 1));
        auto bent = [](int p, int q, int r) { return q - p != r - q; };
        return bent(a.r, b.r, c.r) || bent(a.g, b.g, c.g) || bent(a.b, b.b, c.b) || bent(a.a, b.a, c.a);
    };
    for (int k = 0; k <= last - first; ++k) {
        const int i = tA <= tB ? first + k : last - k;
        if (k > 0 && k < last - first && !bends(i)) continue;
        const float y = s.y0 + ((float(i) + 0.5f) - tA) / (tB - tA) * (s.y1 - s.y0);
        if (y > s.y0 && y < s.y1) row(y, toColour(colourOf(i)));
    }
    row(s.y1, filtered(tB));

    strip_ = DrawCommand();
    strip_.program = program;
    strip_.blend = cmd.blend;
    strip_.primitive = Primitive::TriangleStrip;
    strip_.positions = positions_.data();
    strip_.colors = colours_.data();
    strip_.count = int(positions_.size());
    strip_.transform = AffineTransform::identity();
    return &strip_;
}

}  // namespace engine
