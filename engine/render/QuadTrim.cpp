#include "engine/render/QuadTrim.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawBatcher.h"
#include "engine/render/OpacityMap.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VertexAttribute.h"

namespace engine {

namespace {

// A quad is kept whole unless cutting spares at least this share of it.
constexpr float kWorthCutting = 0.08f;

bool near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.f, std::max(std::fabs(a), std::fabs(b))); }

// Texel alphas a quad of colour `c` can leave out under the additive blend
// (source alpha, one). A premultiplied texel of alpha A has no channel above
// A; drawn in `c` its fragment rounds to at most round(m A / 255) in colour
// (m: the largest of c's red, green, blue) and round(c.a A / 255) in alpha,
// and the blend adds their product / 255, which rounds to nothing below
// 128. Steps, so that the pictures' hulls are asked few questions a frame.
int quietAlphaFor(const Color4B& c) {
    static constexpr int kSteps[] = {255, 180, 128, 90, 64, 45, 38, 32, 27, 22, 19, 16, 14, 13, 12};
    const int m = std::max({c.r, c.g, c.b});
    auto scaled = [](int v, int a) { return (v * a + 128) / 255; };
    for (int a : kSteps)
        if (scaled(m, a) * scaled(c.a, a) < 128) return a;
    return OpacityMap::kFaintAlpha;
}

struct Point {
    float x, y;
};

// At most the rectangle's 4 corners plus one per cut.
constexpr int kMostPoints = 12;

struct Polygon {
    Point p[kMostPoints];
    int n = 0;
};

// Keeps the part of `in` where a * x + b * y <= c.
void clip(const Polygon& in, float a, float b, float c, Polygon& out) {
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const Point& p = in.p[i];
        const Point& q = in.p[(i + 1) % in.n];
        const float dp = a * p.x + b * p.y - c, dq = a * q.x + b * q.y - c;
        if (dp <= 0 && out.n < kMostPoints) out.p[out.n++] = p;
        if (((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) && out.n < kMostPoints) {
            const float t = dp / (dp - dq);
            out.p[out.n++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        }
    }
}

float area(const Polygon& poly) {
    float twice = 0;
    for (int i = 0; i < poly.n; ++i) {
        const Point& p = poly.p[i];
        const Point& q = poly.p[(i + 1) % poly.n];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) * 0.5f;
}

}  // namespace

const DrawCommand* QuadTrim::trim(const DrawCommand& cmd, const GLProgram* program, const GLProgram* defaultProgram,
                                  const Rect& view) {
    if (program != defaultProgram || !cmd.indices || cmd.primitive != Primitive::Triangles || cmd.count % 6 != 0 ||
        !cmd.texture || !cmd.texCoords || !cmd.positions)
        return nullptr;
    const bool additive = cmd.blend == BlendFunc::additive();
    if (!additive && !blendHidesClear(cmd.blend)) return nullptr;
    const OpacityMap* map = cmd.texture->getOpacityMap();
    if (!map || map->getWidth() <= 0) return nullptr;
    const int w = map->getWidth(), h = map->getHeight();
    const TexParams& params = cmd.texture->getTexParameters();

    vertices_.clear();
    indices_.clear();
    bool cutAny = false;
    const int quads = cmd.count / 6;
    for (int q = 0; q < quads; ++q) {
        const uint16_t* idx = cmd.indices + cmd.first + q * 6;
        Vertex corner[4];  // bl, br, tl, tr
        const bool shaped = idx[4] == idx[2] && idx[5] == idx[1];
        const int ids[4] = {idx[0], idx[1], idx[2], idx[3]};
        for (int i = 0; i < 4; ++i) {
            corner[i].position = vertexAttribute<Vec2>(cmd.positions, cmd.stride, ids[i]);
            corner[i].texCoord = vertexAttribute<Tex2F>(cmd.texCoords, cmd.stride, ids[i]);
            corner[i].color = cmd.colors ? vertexAttribute<Color4B>(cmd.colors, cmd.stride, ids[i]) : Color4B(255, 255, 255, 255);
        }
        const Vertex &bl = corner[0], &br = corner[1], &tl = corner[2], &tr = corner[3];
        // Wholly outside the view (a flame's tail above the screen): nothing
        // of it is drawn.
        if (shaped) {
            float x0 = std::min({bl.position.x, br.position.x, tl.position.x, tr.position.x});
            float x1 = std::max({bl.position.x, br.position.x, tl.position.x, tr.position.x});
            float y0 = std::min({bl.position.y, br.position.y, tl.position.y, tr.position.y});
            float y1 = std::max({bl.position.y, br.position.y, tl.position.y, tr.position.y});
            transformBox(cmd.transform, x0, y0, x1, y1);
            if (x1 <= view.getMinX() || x0 >= view.getMaxX() || y1 <= view.getMinY() || y0 >= view.getMaxY()) {
                cutAny = true;
                continue;
            }
        }
        // The texture runs along the sides, and the corners make a
        // parallelogram: one affine map from texels to points covers it.
        const bool mapped = shaped && bl.color == br.color && bl.color == tl.color &&
                            bl.color == tr.color && bl.texCoord.u == tl.texCoord.u &&
                            br.texCoord.u == tr.texCoord.u && bl.texCoord.v == br.texCoord.v &&
                            tl.texCoord.v == tr.texCoord.v && bl.texCoord.u != br.texCoord.u &&
                            bl.texCoord.v != tl.texCoord.v &&
                            near(bl.position.x + tr.position.x, br.position.x + tl.position.x) &&
                            near(bl.position.y + tr.position.y, br.position.y + tl.position.y);
        const float u0 = bl.texCoord.u * float(w), u1 = br.texCoord.u * float(w);
        const float v0 = bl.texCoord.v * float(h), v1 = tl.texCoord.v * float(h);
        const float uLo = std::min(u0, u1), uHi = std::max(u0, u1), vLo = std::min(v0, v1), vHi = std::max(v0, v1);
        // A repeating axis that wraps reads texels from the far side.
        const bool wraps = (params.wrapS == gl::kRepeat && (uLo < 0.f || uHi > float(w))) ||
                           (params.wrapT == gl::kRepeat && (vLo < 0.f || vHi > float(h)));
        Polygon poly;
        bool keep = !mapped || wraps;
        if (!keep) {
            OpacityMap::Box footprint{int(std::floor(uLo - 0.5f)), int(std::floor(vLo - 0.5f)),
                                      int(std::floor(uHi - 0.5f)) + 2, int(std::floor(vHi - 0.5f)) + 2};
            const OpacityMap::Octagon o = map->visibleHull(footprint, additive ? quietAlphaFor(bl.color) : 0);
            Polygon a, b;
            a.n = 4;
            a.p[0] = {uLo, vLo}, a.p[1] = {uHi, vLo}, a.p[2] = {uHi, vHi}, a.p[3] = {uLo, vHi};
            if (o.empty()) {
                a.n = 0;
            } else {
                clip(a, -1, 0, -o.x0, b), clip(b, 1, 0, o.x1, a);
                clip(a, 0, -1, -o.y0, b), clip(b, 0, 1, o.y1, a);
                clip(a, -1, -1, -o.sum0, b), clip(b, 1, 1, o.sum1, a);
                clip(a, -1, 1, -o.diff0, b), clip(b, 1, -1, o.diff1, a);
            }
            poly = a;
            keep = poly.n >= 3 && area(poly) >= (1.f - kWorthCutting) * (uHi - uLo) * (vHi - vLo);
        }
        if (keep) {
            const uint16_t base = uint16_t(vertices_.size());
            vertices_.insert(vertices_.end(), corner, corner + 4);
            for (int i : {0, 1, 2, 3, 2, 1}) indices_.push_back(uint16_t(base + i));
        } else {
            cutAny = true;
            if (poly.n < 3) continue;  // nothing of it shows
            const uint16_t base = uint16_t(vertices_.size());
            for (int i = 0; i < poly.n; ++i) {
                const float s = (poly.p[i].x - u0) / (u1 - u0), t = (poly.p[i].y - v0) / (v1 - v0);
                Vertex v;
                v.position = Vec2(bl.position.x + s * (br.position.x - bl.position.x) + t * (tl.position.x - bl.position.x),
                                  bl.position.y + s * (br.position.y - bl.position.y) + t * (tl.position.y - bl.position.y));
                v.texCoord = Tex2F(poly.p[i].x / float(w), poly.p[i].y / float(h));
                v.color = bl.color;
                vertices_.push_back(v);
            }
            for (int i = 1; i + 1 < poly.n; ++i)
                for (int k : {0, i, i + 1}) indices_.push_back(uint16_t(base + k));
        }
        if (vertices_.size() > 0xFFF0) return nullptr;
    }
    if (!cutAny) return nullptr;
    trimmed_ = cmd;
    trimmed_.positions = vertices_.empty() ? nullptr : &vertices_[0].position;
    trimmed_.colors = vertices_.empty() ? nullptr : &vertices_[0].color;
    trimmed_.texCoords = vertices_.empty() ? nullptr : &vertices_[0].texCoord;
    trimmed_.stride = int(sizeof(Vertex));
    trimmed_.first = 0;
    trimmed_.count = int(indices_.size());
    trimmed_.indices = indices_.data();
    trimmed_.indexedVertices = int(vertices_.size());
    return &trimmed_;
}

}  // namespace engine
