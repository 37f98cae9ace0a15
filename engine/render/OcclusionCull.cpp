#include "engine/render/OcclusionCull.h"

#include <algorithm>
#include <cmath>

#include "engine/render/OpacityMap.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VertexAttribute.h"

namespace engine {

namespace {

// Hiding rectangles kept per flush; later ones beyond these are not looked for.
constexpr size_t kMaxHiders = 16;

bool near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.f, std::fabs(a)); }

// An axis-aligned quad in the world with its texture mapped along the axes:
// u depends on x only, v on y only. The texture coordinate at each edge.
struct AlignedQuad {
    float x0, y0, x1, y1;
    float uAtX0, uAtX1, vAtY0, vAtY1;
};

bool alignedQuad(const Vec2 (&p)[4], const Tex2F (&t)[4], AlignedQuad& q) {
    q.x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    q.x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    q.y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    q.y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (!(q.x1 > q.x0 && q.y1 > q.y0)) return false;
    bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
    auto agree = [](bool& have, float& slot, float value) {
        if (have) return near(slot, value);
        have = true;
        slot = value;
        return true;
    };
    for (int i = 0; i < 4; ++i) {
        bool left = near(p[i].x, q.x0), right = near(p[i].x, q.x1);
        bool bottom = near(p[i].y, q.y0), top = near(p[i].y, q.y1);
        if (left == right || bottom == top) return false;
        if (!agree(left ? haveU0 : haveU1, left ? q.uAtX0 : q.uAtX1, t[i].u)) return false;
        if (!agree(bottom ? haveV0 : haveV1, bottom ? q.vAtY0 : q.vAtY1, t[i].v)) return false;
    }
    return true;
}

// The world span [lo, hi] of the quad (edges e0, e1 with coordinates c0, c1)
// whose texels lie in texel span [a, b) of n, given that the quad's own
// footprint is [fa, fb). A side that reaches the footprint's edge keeps the
// quad's edge; an inner side stays one texel clear of it, for filtering.
bool worldSpan(float e0, float e1, float c0, float c1, int n, int a, int b, int fa, int fb, float& lo, float& hi) {
    if (c0 == c1) return false;
    auto worldAt = [&](float c) { return e0 + (c - c0) / (c1 - c0) * (e1 - e0); };
    // Texture coordinates of the kept span's ends, in the quad's direction.
    float ca = a <= fa ? std::min(c0, c1) : float(a + 1) / float(n);
    float cb = b >= fb ? std::max(c0, c1) : float(b - 1) / float(n);
    if (!(cb > ca)) return false;
    float wa = worldAt(ca), wb = worldAt(cb);
    lo = std::max(std::min(e0, e1), std::min(wa, wb));
    hi = std::min(std::max(e0, e1), std::max(wa, wb));
    return hi > lo;
}

// Cuts one axis of an aligned quad (edges e0 < e1, texture coordinates c0,
// c1 there) to [lo, hi]; false when nothing is left.
bool cut(float& e0, float& e1, float& c0, float& c1, float lo, float hi) {
    const float n0 = std::max(e0, lo), n1 = std::min(e1, hi);
    if (!(n1 > n0)) return false;
    const float a = c0 + (n0 - e0) / (e1 - e0) * (c1 - c0), b = c0 + (n1 - e0) / (e1 - e0) * (c1 - c0);
    e0 = n0, e1 = n1, c0 = a, c1 = b;
    return true;
}

// One axis of an aligned quad (edges e0, e1, texture coordinates c0, c1 over
// n texels) at one texel a pixel, with texel edges on pixel edges.
bool onGrid(float e0, float e1, float c0, float c1, int n, float scale, float origin) {
    auto whole = [](float v) { return std::fabs(v - std::round(v)) <= 1e-3f; };
    const float pixels = (e1 - e0) * scale, texels = std::fabs(c1 - c0) * float(n);
    return std::fabs(pixels - texels) <= 1e-3f && whole(origin + e0 * scale) && whole(c0 * float(n));
}

// Rasterisers snap corners to a fraction of a pixel: a pixel centre this far
// inside a quad's edge (in pixels) is surely inside it.
constexpr float kSnap = 1.f / 64.f;

// One axis of the target's pixel grid, for the seams between two hiders.
struct Axis {
    float scale, origin;
    // No pixel centre lies near world coordinate `c`.
    bool clearOfCentres(float c) const {
        const float px = origin + c * scale - 0.5f;
        return std::fabs(px - std::round(px)) > 2.f * kSnap;
    }
};

// What of `box` (clipped to `view`) the `hiders` leave uncovered shrinks
// while a hider spans its whole width or height from one side; true when
// nothing is left. An edge inside the view needs the hider beyond it by a
// snap, or level with it where no pixel centre lies.
bool covered(const Rect& box, const std::vector<Rect>& hiders, const Rect& view, const Axis& ax, const Axis& ay) {
    float x0 = std::max(box.getMinX(), view.getMinX()), x1 = std::min(box.getMaxX(), view.getMaxX());
    float y0 = std::max(box.getMinY(), view.getMinY()), y1 = std::min(box.getMaxY(), view.getMaxY());
    if (x1 <= x0 || y1 <= y0) return false;
    const float mx = kSnap / ax.scale, my = kSnap / ay.scale;
    // A hider side `h` reaches past box side `b` (low: h <= b), `viewSide`
    // being the view's edge there.
    auto reachesLow = [](float h, float b, float viewSide, float m, const Axis& a) {
        if (b <= viewSide) return h <= b;  // no pixel centre lies on the view's edge
        return h <= b - m || (h <= b + m && a.clearOfCentres(b));
    };
    auto reachesHigh = [](float h, float b, float viewSide, float m, const Axis& a) {
        if (b >= viewSide) return h >= b;
        return h >= b + m || (h >= b - m && a.clearOfCentres(b));
    };
    for (bool progress = true; progress;) {
        progress = false;
        for (const Rect& h : hiders) {
            const bool wide = reachesLow(h.getMinX(), x0, view.getMinX(), mx, ax) &&
                              reachesHigh(h.getMaxX(), x1, view.getMaxX(), mx, ax);
            const bool tall = reachesLow(h.getMinY(), y0, view.getMinY(), my, ay) &&
                              reachesHigh(h.getMaxY(), y1, view.getMaxY(), my, ay);
            if (wide && tall) return true;
            if (wide && reachesLow(h.getMinY(), y0, view.getMinY(), my, ay) && h.getMaxY() > y0) {
                y0 = h.getMaxY(), progress = true;
            } else if (wide && reachesHigh(h.getMaxY(), y1, view.getMaxY(), my, ay) && h.getMinY() < y1) {
                y1 = h.getMinY(), progress = true;
            } else if (tall && reachesLow(h.getMinX(), x0, view.getMinX(), mx, ax) && h.getMaxX() > x0) {
                x0 = h.getMaxX(), progress = true;
            } else if (tall && reachesHigh(h.getMaxX(), x1, view.getMaxX(), mx, ax) && h.getMinX() < x1) {
                x1 = h.getMinX(), progress = true;
            }
            if (x1 <= x0 || y1 <= y0) return true;
        }
    }
    return false;
}

}  // namespace

CommandOpacity OcclusionCull::judge(const DrawCommand& cmd, const GLProgram* program, const GLProgram* defaultProgram,
                                    float globalAlpha, const PixelGrid& grid, const Rect& view) {
    CommandOpacity facts;
    if (program != defaultProgram || cmd.indices || cmd.count != 4 || cmd.primitive != Primitive::TriangleStrip)
        return facts;
    Vec2 p[4];
    Tex2F t[4];
    bool opaqueColours = true;
    for (int i = 0; i < 4; ++i) {
        const int v = cmd.first + i;
        opaqueColours = opaqueColours && (!cmd.colors || vertexAttribute<Color4B>(cmd.colors, cmd.stride, v).a == 255);
        p[i] = cmd.transform.apply(vertexAttribute<Vec2>(cmd.positions, cmd.stride, v));
        t[i] = cmd.texCoords ? vertexAttribute<Tex2F>(cmd.texCoords, cmd.stride, v) : Tex2F();
    }
    AlignedQuad q;
    const bool aligned = alignedQuad(p, t, q);
    if (cmd.texture && cmd.texCoords && aligned)
        facts.exactTexels = onGrid(q.x0, q.x1, q.uAtX0, q.uAtX1, cmd.texture->getPixelsWide(), grid.scaleX, grid.originX) &&
                            onGrid(q.y0, q.y1, q.vAtY0, q.vAtY1, cmd.texture->getPixelsHigh(), grid.scaleY, grid.originY);

    // Only the part inside the view is drawn: judge that part (the sky's
    // clear top may lie far above the screen).
    AlignedQuad seen = q;
    if (aligned && !(cut(seen.x0, seen.x1, seen.uAtX0, seen.uAtX1, view.getMinX(), view.getMaxX()) &&
                     cut(seen.y0, seen.y1, seen.vAtY0, seen.vAtY1, view.getMinY(), view.getMaxY())))
        return facts;
    // The texels the quad's fragments read, with the neighbour that linear
    // filtering blends in; a repeating axis that wraps reads all of them.
    OpacityMap::Box footprint;
    bool wrapsU = false, wrapsV = false;
    if (cmd.texture && cmd.texCoords) {
        const int w = cmd.texture->getPixelsWide(), h = cmd.texture->getPixelsHigh();
        const float u0 = aligned ? std::min(seen.uAtX0, seen.uAtX1) : std::min({t[0].u, t[1].u, t[2].u, t[3].u});
        const float u1 = aligned ? std::max(seen.uAtX0, seen.uAtX1) : std::max({t[0].u, t[1].u, t[2].u, t[3].u});
        const float v0 = aligned ? std::min(seen.vAtY0, seen.vAtY1) : std::min({t[0].v, t[1].v, t[2].v, t[3].v});
        const float v1 = aligned ? std::max(seen.vAtY0, seen.vAtY1) : std::max({t[0].v, t[1].v, t[2].v, t[3].v});
        const TexParams& params = cmd.texture->getTexParameters();
        wrapsU = params.wrapS == gl::kRepeat && (u0 < 0.f || u1 > 1.f);
        wrapsV = params.wrapT == gl::kRepeat && (v0 < 0.f || v1 > 1.f);
        footprint.x0 = wrapsU ? 0 : std::max(0, int(std::floor(u0 * float(w) - 0.5f)));
        footprint.x1 = wrapsU ? w : std::min(w, int(std::floor(u1 * float(w) - 0.5f)) + 2);
        footprint.y0 = wrapsV ? 0 : std::max(0, int(std::floor(v0 * float(h) - 0.5f)));
        footprint.y1 = wrapsV ? h : std::min(h, int(std::floor(v1 * float(h) - 0.5f)) + 2);
        if (aligned && !footprint.empty()) {
            facts.inView = true;
            facts.seen = {seen.x0, seen.y0, seen.x1, seen.y1, seen.uAtX0, seen.uAtX1, seen.vAtY0, seen.vAtY1};
            facts.footprint = footprint;
        }
    }

    if (globalAlpha < 1.f || !opaqueColours) return facts;
    if (cmd.blend != BlendFunc::premultiplied() && cmd.blend != BlendFunc::alphaNonPremultiplied()) return facts;
    const OpacityMap* map = nullptr;
    if (cmd.texture) {
        map = cmd.texture->getOpacityMap();
        if (!map || !map->anyOpaque() || !cmd.texCoords) return facts;
    }
    auto layer = [&] {
        // Worth a batch of its own from an eighth of the target up.
        const Rect& h = facts.hidden;
        float w = std::min(h.getMaxX(), view.getMaxX()) - std::max(h.getMinX(), view.getMinX());
        float ht = std::min(h.getMaxY(), view.getMaxY()) - std::max(h.getMinY(), view.getMinY());
        facts.opaqueLayer = facts.opaque && w > 0 && ht > 0 && w * ht * 8.f >= view.size.width * view.size.height;
        return facts;
    };

    if (!map) {
        // Untextured: a plain colour.
        facts.opaque = true;
        if (aligned) facts.hides = true, facts.hidden = Rect(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0);
        return layer();
    }

    const int w = map->getWidth(), h = map->getHeight();
    if (footprint.empty()) return facts;

    facts.opaque = map->isOpaque(footprint);
    if (!aligned) return facts;
    if (facts.opaque) {
        facts.hides = true;
        facts.hidden = Rect(seen.x0, seen.y0, seen.x1 - seen.x0, seen.y1 - seen.y0);
        return layer();
    }
    if (wrapsU || wrapsV) return facts;
    OpacityMap::Box part = map->opaquePart(footprint);
    if (part.empty()) return facts;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!worldSpan(seen.x0, seen.x1, seen.uAtX0, seen.uAtX1, w, part.x0, part.x1, footprint.x0, footprint.x1, x0, x1) ||
        !worldSpan(seen.y0, seen.y1, seen.vAtY0, seen.vAtY1, h, part.y0, part.y1, footprint.y0, footprint.y1, y0, y1))
        return facts;
    facts.hides = true;
    facts.hidden = Rect(x0, y0, x1 - x0, y1 - y0);
    return facts;
}

void OcclusionCull::note(const DrawBatcher::Placement& placement, const CommandOpacity& facts) {
    notes_.push_back({placement, facts, false});
}

bool OcclusionCull::apply(DrawBatcher& batcher, const Rect& view, const PixelGrid& grid) {
    const Axis ax{grid.scaleX, grid.originX}, ay{grid.scaleY, grid.originY};
    hiders_.clear();
    bool viewCovered = false;
    // Latest first: a command is hidden by what is drawn after it, and the
    // runs dropped from one batch go from its end.
    for (size_t i = notes_.size(); i-- > 0;) {
        Note& n = notes_[i];
        const DrawBatcher::Placement& where = n.placement;
        const Rect box(where.minX, where.minY, where.maxX - where.minX, where.maxY - where.minY);
        if (!hiders_.empty() && covered(box, hiders_, view, ax, ay)) {
            batcher.dropIndices(where.batch, where.firstIndex, where.indexCount);
            n.dropped = true;
        }
        if (n.dropped || !n.facts.hides) continue;
        // Under a scissor it paints only inside it.
        Rect hidden = n.facts.hidden;
        if (where.clip.on) {
            const Rect& s = where.clip.world;
            float x0 = std::max(hidden.getMinX(), s.getMinX()), x1 = std::min(hidden.getMaxX(), s.getMaxX());
            float y0 = std::max(hidden.getMinY(), s.getMinY()), y1 = std::min(hidden.getMaxY(), s.getMaxY());
            if (x1 <= x0 || y1 <= y0) continue;
            hidden = Rect(x0, y0, x1 - x0, y1 - y0);
        }
        if (hiders_.size() < kMaxHiders) hiders_.push_back(hidden);
        viewCovered = viewCovered || covered(view, hiders_, view, ax, ay);
    }
    // A batch is opaque (or exact) when every command left in it is.
    batchOpaque_.assign(batcher.batchCount(), 1);
    batchExact_.assign(batcher.batchCount(), 1);
    for (const Note& n : notes_) {
        if (n.dropped) continue;
        if (!n.facts.opaque) batchOpaque_[n.placement.batch] = 0;
        if (!n.facts.exactTexels) batchExact_[n.placement.batch] = 0;
    }
    for (const Note& n : notes_)
        if (!n.dropped)
            batcher.setFacts(n.placement.batch, batchOpaque_[n.placement.batch] != 0,
                             batchExact_[n.placement.batch] != 0);
    notes_.clear();
    return viewCovered;
}

}  // namespace engine
