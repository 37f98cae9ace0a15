#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VertexAttribute.h"

namespace engine {

namespace {

// 16-bit indices address this many vertices in one flush.
constexpr size_t kMaxVertices = 65536;
// How many pending batches a command may look back past to find its own.
constexpr size_t kLookback = 32;

// Blends under which a fully transparent fragment leaves the target as it
// was: the source weighted by its alpha (or premultiplied, colour 0) over
// the destination kept whole or weighted by one minus that alpha.
bool clearVanishes(const BlendFunc& blend, bool allZero, bool alphaZero) {
    if (blend.dst != gl::kOne && blend.dst != gl::kOneMinusSrcAlpha) return false;
    if (blend.src == gl::kSrcAlpha) return alphaZero;
    if (blend.src == gl::kOne) return allZero;
    return false;
}

// The command's box in the world: the box around its own box's transformed
// corners (never smaller than the command, so joining stays safe when
// turned); and whether every vertex is clear.
void measure(const DrawCommand& cmd, size_t lo, size_t n, float& minX, float& minY, float& maxX, float& maxY,
             bool& allZero, bool& alphaZero) {
    allZero = alphaZero = cmd.colors != nullptr;
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = vertexAttribute<Vec2>(cmd.positions, cmd.stride, lo + i);
        if (i == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        } else {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (alphaZero) {
            const Color4B& c = vertexAttribute<Color4B>(cmd.colors, cmd.stride, lo + i);
            alphaZero = c.a == 0;
            allZero = allZero && alphaZero && c.r == 0 && c.g == 0 && c.b == 0;
        }
    }
    transformBox(cmd.transform, minX, minY, maxX, maxY);
}

}  // namespace

bool blendHidesClear(const BlendFunc& blend) { return clearVanishes(blend, true, true); }

void DrawBatcher::clear() {
    vertexCount_ = 0;
    for (size_t i = 0; i < used_; ++i) {
        batches_[i].indices.clear();
        batches_[i].indexCount = 0;
    }
    used_ = 0;
}

void DrawBatcher::Box::include(const Box& o) {
    minX = std::min(minX, o.minX);
    minY = std::min(minY, o.minY);
    maxX = std::max(maxX, o.maxX);
    maxY = std::max(maxY, o.maxY);
}

bool DrawBatcher::Batch::overlaps(const Box& box) const {
    if (all.apart(box)) return false;
    for (size_t i = 0; i < boxCount; ++i)
        if (!boxes[i].apart(box)) return true;
    return false;
}

void DrawBatcher::Batch::add(const Box& box) {
    if (boxCount == 0) all = box;
    else all.include(box);
    if (boxCount < kBoxesPerBatch) {
        boxes[boxCount++] = box;
        return;
    }
    // Full: grow the box that grows least (a larger box only joins less).
    size_t best = 0;
    float bestGrowth = 0;
    for (size_t i = 0; i < boxCount; ++i) {
        Box joined = boxes[i];
        joined.include(box);
        float growth = (joined.maxX - joined.minX) * (joined.maxY - joined.minY) -
                       (boxes[i].maxX - boxes[i].minX) * (boxes[i].maxY - boxes[i].minY);
        if (i == 0 || growth < bestGrowth) best = i, bestGrowth = growth;
    }
    boxes[best].include(box);
}

DrawBatcher::Batch& DrawBatcher::openBatch(GLProgram* program, Texture2D* texture, const BlendFunc& blend,
                                           const ScissorClip& clip, bool opaqueLayer) {
    if (used_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[used_++];
    b.program = program;
    b.texture = texture;
    b.blend = blend;
    b.clip = clip;
    b.indices.clear();
    b.indexCount = 0;
    b.boxCount = 0;
    b.opaque = false;
    b.exactTexels = false;
    b.opaqueLayer = opaqueLayer;
    return b;
}

void DrawBatcher::takeOver(Batch& batch, Texture2D* texture, const Tex2F& white) {
    batch.texture = texture;
    if (!keepVertices_) return;
    for (uint16_t i : batch.indices) vertices_[i].texCoord = white;
}

void DrawBatcher::dropIndices(size_t batch, size_t firstIndex, size_t indexCount) {
    Batch& b = batches_[batch];
    b.indexCount -= std::min(indexCount, b.indexCount);
    if (firstIndex >= b.indices.size()) return;
    auto from = b.indices.begin() + std::ptrdiff_t(firstIndex);
    b.indices.erase(from, from + std::ptrdiff_t(std::min(indexCount, b.indices.size() - firstIndex)));
}

DrawBatcher::Result DrawBatcher::add(const DrawCommand& cmd, GLProgram* program, const Rect& view,
                                     const ScissorClip& scissor, bool opaqueLayer) {
    // The source vertices the command reads.
    size_t lo = size_t(cmd.first), hi = size_t(cmd.first) + size_t(cmd.count);
    if (cmd.indices && cmd.indexedVertices > 0) {
        lo = 0;
        hi = size_t(cmd.indexedVertices);
    } else if (cmd.indices) {
        const uint16_t* idx = cmd.indices + cmd.first;
        auto range = std::minmax_element(idx, idx + cmd.count);
        lo = *range.first;
        hi = size_t(*range.second) + 1;
    }
    const size_t n = hi - lo;
    if (n > kMaxVertices) return Result::TooLarge;
    if (vertexCount_ + n > kMaxVertices) return Result::Full;

    Box box{0, 0, 0, 0};
    bool allZero = false, alphaZero = false;
    if (cmd.worldBounds) {
        box = {cmd.worldBounds->getMinX(), cmd.worldBounds->getMinY(), cmd.worldBounds->getMaxX(),
               cmd.worldBounds->getMaxY()};
    } else {
        measure(cmd, lo, n, box.minX, box.minY, box.maxX, box.maxY, allZero, alphaZero);
    }
    // A box that only touches the view's edge, or has no width or height,
    // covers no pixel's centre.
    auto coversNothing = [](const Box& b, const Rect& r) {
        return b.maxX <= r.getMinX() || b.minX >= r.getMaxX() || b.maxY <= r.getMinY() || b.minY >= r.getMaxY() ||
               b.minX >= b.maxX || b.minY >= b.maxY;
    };
    if (coversNothing(box, view) || clearVanishes(cmd.blend, allZero, alphaZero)) return Result::Culled;
    // Wholly inside a scissor, a command draws the same with it or without.
    auto within = [](const Box& b, const Rect& r) {
        return b.minX >= r.getMinX() && b.maxX <= r.getMaxX() && b.minY >= r.getMinY() && b.maxY <= r.getMaxY();
    };
    ScissorClip clip;
    if (scissor.on) {
        const Rect& s = scissor.world;
        if (coversNothing(box, s)) return Result::Culled;
        if (!within(box, s)) {
            clip = scissor;
            // It changes pixels only inside the scissor.
            box = {std::max(box.minX, s.getMinX()), std::max(box.minY, s.getMinY()),
                   std::min(box.maxX, s.getMaxX()), std::min(box.maxY, s.getMaxY())};
        }
    }

    // The latest pending batch of the same state, unless something drawn
    // after it lies under this command.
    // An untextured colour joins a batch whose texture has a white texel,
    // drawn from that texel; a texture with one takes over a colour batch.
    Batch* target = nullptr;
    Tex2F white;
    bool fromWhite = false;
    const bool ownWhite = cmd.texture && cmd.texture->getWhiteTexel(white);
    for (size_t j = used_, looked = 0; j-- > 0 && looked < kLookback; ++looked) {
        Batch& b = batches_[j];
        bool sameClip = b.clip == clip || (!clip.on && within(box, b.clip.world));
        if (b.program == program && b.blend == cmd.blend && sameClip && b.opaqueLayer == opaqueLayer) {
            if (b.texture == cmd.texture) {
                target = &b;
                break;
            }
            if (!cmd.texture && b.texture && b.texture->getWhiteTexel(white)) {
                target = &b;
                fromWhite = true;
                break;
            }
            if (ownWhite && !b.texture) {
                target = &b;
                takeOver(b, cmd.texture, white);
                break;
            }
        }
        if (b.overlaps(box)) break;
    }
    if (!target) target = &openBatch(program, cmd.texture, cmd.blend, clip, opaqueLayer);
    target->add(box);

    const size_t count = size_t(cmd.count);
    const size_t indexCount = cmd.primitive == Primitive::Triangles ? count - count % 3
                              : count >= 3                          ? (count - 2) * 3
                                                                    : 0;
    last_.batch = size_t(target - batches_.data());
    last_.firstIndex = target->indexCount;
    last_.indexCount = indexCount;
    last_.minX = box.minX, last_.minY = box.minY, last_.maxX = box.maxX, last_.maxY = box.maxY;
    last_.clip = target->clip;
    target->indexCount += indexCount;
    if (!keepVertices_) return Result::Batched;

    const AffineTransform& t = cmd.transform;
    const size_t base = vertexCount_;
    vertexCount_ += n;
    if (vertices_.size() < vertexCount_) vertices_.resize(std::max(vertexCount_, vertices_.size() * 2));
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = vertices_[base + i];
        const Vec2& p = vertexAttribute<Vec2>(cmd.positions, cmd.stride, lo + i);
        v.position = Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
        v.color = cmd.colors ? vertexAttribute<Color4B>(cmd.colors, cmd.stride, lo + i) : Color4B(255, 255, 255, 255);
        v.texCoord = fromWhite      ? white
                     : cmd.texCoords ? vertexAttribute<Tex2F>(cmd.texCoords, cmd.stride, lo + i)
                                     : Tex2F(0.f, 0.f);
    }

    std::vector<uint16_t>& out = target->indices;
    auto local = [&](size_t sourceIndex) { return uint16_t(base + sourceIndex - lo); };
    out.reserve(out.size() + indexCount);
    if (cmd.primitive == Primitive::Triangles) {
        for (size_t k = 0; k < indexCount; ++k)
            out.push_back(local(cmd.indices ? cmd.indices[cmd.first + k] : lo + k));
    } else {
        // A strip's triangle k is its vertices k, k+1, k+2; culling is off,
        // so the alternating winding does not matter.
        for (size_t k = 0; k + 2 < count; ++k)
            for (size_t e = 0; e < 3; ++e)
                out.push_back(local(cmd.indices ? cmd.indices[cmd.first + k + e] : lo + k + e));
    }
    return Result::Batched;
}

DrawCommand DrawBatcher::commandFor(const Batch& batch) const {
    DrawCommand c;
    if (vertexCount_ > 0) c = DrawCommand::fromVertices(vertices_.data(), int(vertexCount_), Primitive::Triangles,
                                                        AffineTransform::identity());
    c.primitive = Primitive::Triangles;
    c.program = batch.program;
    c.texture = batch.texture;
    c.blend = batch.blend;
    c.indices = batch.indices.data();
    c.count = int(batch.indexCount);
    c.opaque = batch.opaque;
    c.exactTexels = batch.exactTexels;
    return c;
}

}  // namespace engine
