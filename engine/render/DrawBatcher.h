#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgram;
class Texture2D;

/// The world box around a box (minX, minY)–(maxX, maxY) of a node's space:
/// the box around its four corners under `t`. In and out in place.
inline void transformBox(const AffineTransform& t, float& minX, float& minY, float& maxX, float& maxY) {
    const Vec2 corners[4] = {t.apply(Vec2(minX, minY)), t.apply(Vec2(maxX, minY)), t.apply(Vec2(minX, maxY)),
                             t.apply(Vec2(maxX, maxY))};
    minX = maxX = corners[0].x;
    minY = maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = c.x < minX ? c.x : minX, maxX = c.x > maxX ? c.x : maxX;
        minY = c.y < minY ? c.y : minY, maxY = c.y > maxY ? c.y : maxY;
    }
}

/// True when a fragment of colour and alpha 0 leaves the target as it was
/// under `blend` (premultiplied, additive and straight alpha blending do;
/// blending off does not).
bool blendHidesClear(const BlendFunc& blend);

/// A scissor rectangle as the backend applies it: whole pixels of the
/// current target, and the same rectangle in world points for box tests.
/// `on` false: no scissor.
struct ScissorClip {
    bool on = false;
    Rect pixels;
    Rect world;
    bool operator==(const ScissorClip& o) const {
        return on == o.on && (!on || pixels == o.pixels);
    }
    bool operator!=(const ScissorClip& o) const { return !(*this == o); }
};

/// Joins draw commands into as few draw calls as painter's order allows.
///
/// Each command's vertices are transformed to world points on the CPU and
/// turned into indexed triangles. A command joins the pending batch of the
/// same program, texture, blend and scissor when nothing pending after that
/// batch overlaps it (so the frame looks exactly as if every command were
/// drawn in turn); otherwise it opens a new batch. Each batch keeps the
/// boxes of its commands (a few, merged when there are more), so a command
/// may pass a batch whose commands all lie beside it even when their joint
/// box does not. A command that lies wholly inside its scissor needs none,
/// and joins batches as if there were none. An untextured colour joins a
/// batch whose texture has a white texel (a picture sheet's white square),
/// and draws from that texel, which shows its plain colour; a command of
/// such a texture likewise takes over an untextured batch. A command that
/// cannot be seen (all of it outside the view or the scissor, no area, or
/// fully transparent under a blend that then adds nothing) is dropped.
/// `flush` hands the batches out in order as commands over one shared
/// vertex array, with the identity transform, each with its scissor.
///
/// Used by `Renderer`; main thread only.
class DrawBatcher {
public:
    /// What `add` did with a command.
    enum class Result {
        /// Cannot be seen: dropped.
        Culled,
        Batched,
        /// No room left in this flush: flush, then add again.
        Full,
        /// More vertices than one draw call can index: draw it alone.
        TooLarge,
    };

    /// Without vertices the batcher only decides the draw calls (what the
    /// null backend counts): nothing is copied or transformed.
    explicit DrawBatcher(bool keepVertices = true) : keepVertices_(keepVertices) {}
    void setKeepVertices(bool keep) { keepVertices_ = keep; }

    /// `view` is the visible world rectangle of the current target, `clip`
    /// the scissor the command is drawn under. An `opaqueLayer` (a large
    /// opaque picture) joins only batches of its own kind, so that its batch
    /// can be drawn with blending off.
    Result add(const DrawCommand& command, GLProgram* program, const Rect& view,
               const ScissorClip& clip = ScissorClip(), bool opaqueLayer = false);
    bool empty() const { return used_ == 0; }

    /// Calls `issue(const DrawCommand&, const ScissorClip&)` for each pending
    /// batch, in drawing order, then empties the batcher.
    template <class F>
    void flush(F&& issue) {
        for (size_t i = 0; i < used_; ++i) issue(commandFor(batches_[i]), batches_[i].clip);
        clear();
    }
    /// Drops everything pending.
    void clear();

    /// Where the last command that `add` batched went: its batch, its run of
    /// indices in that batch, its world box (within its scissor) and the
    /// batch's scissor (what `OcclusionCull` needs).
    struct Placement {
        size_t batch = 0;
        size_t firstIndex = 0;
        size_t indexCount = 0;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        ScissorClip clip;
    };
    const Placement& lastPlacement() const { return last_; }
    /// Pending batches so far.
    size_t batchCount() const { return used_; }
    /// Takes a batched command out again (it turned out to be hidden). Runs
    /// taken from one batch go latest first, so the others stay where
    /// their placements say.
    void dropIndices(size_t batch, size_t firstIndex, size_t indexCount);
    /// Every fragment of the batch is opaque, every texel lands on one pixel:
    /// its command says so (`DrawCommand::opaque`, `exactTexels`).
    void setFacts(size_t batch, bool opaque, bool exactTexels) {
        batches_[batch].opaque = opaque;
        batches_[batch].exactTexels = exactTexels;
    }

private:
    struct Box {
        float minX, minY, maxX, maxY;
        bool apart(const Box& o) const { return maxX < o.minX || o.maxX < minX || maxY < o.minY || o.maxY < minY; }
        void include(const Box& o);
    };
    // The boxes a batch remembers one by one; more are merged.
    static constexpr size_t kBoxesPerBatch = 12;
    struct Batch {
        GLProgram* program = nullptr;
        Texture2D* texture = nullptr;
        BlendFunc blend;
        ScissorClip clip;
        std::vector<uint16_t> indices;
        size_t indexCount = 0;
        Box all{0, 0, 0, 0};
        Box boxes[kBoxesPerBatch];
        size_t boxCount = 0;
        bool overlaps(const Box& box) const;
        void add(const Box& box);
        bool opaque = false;
        bool exactTexels = false;
        bool opaqueLayer = false;
    };
    DrawCommand commandFor(const Batch& batch) const;
    Batch& openBatch(GLProgram* program, Texture2D* texture, const BlendFunc& blend, const ScissorClip& clip,
                     bool opaqueLayer);
    // An untextured batch is drawn with `texture` from now on, its vertices
    // from the texture's white texel.
    void takeOver(Batch& batch, Texture2D* texture, const Tex2F& white);

    bool keepVertices_;
    // Grows to the largest frame and stays: `vertexCount_` are in use.
    std::vector<Vertex> vertices_;
    size_t vertexCount_ = 0;
    // Kept across frames so their index arrays keep their room.
    std::vector<Batch> batches_;
    size_t used_ = 0;
    Placement last_;
};

}  // namespace engine
