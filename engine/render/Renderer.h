#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/GradientStrip.h"
#include "engine/render/OcclusionCull.h"
#include "engine/render/QuadTrim.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgram;
class Texture2D;

/// Which backend a `Renderer` is; made by `createRenderer` (RendererFactory.h).
enum class RendererKind {
    /// No GL at all: counts draw calls and vertices. Tests and the bot use it.
    Null,
    /// OpenGL ES 2.0 on the context current when the renderer is made (a
    /// desktop window or an `OffscreenSurface`).
    GLES2,
};

/// The rendering backend seen by nodes. Two implementations exist: OpenGL
/// ES 2.0 (render/gles2/) and null (render/null/), picked by one factory.
/// Nodes draw through it in design points; the backend maps points to pixels.
/// Depth testing is always off; drawing order is painter's order.
///
/// Commands are not drawn one by one: the renderer joins neighbours of the
/// same program, texture and blend into one draw call (their vertices
/// transformed on the CPU), and drops what cannot be seen (outside the
/// target, or fully transparent), without changing a pixel of the frame
/// (see `DrawBatcher`). Before they go out, what a later opaque command
/// wholly covers is dropped too, opaque batches are drawn with blending off,
/// and the frame's clear is left out when one opaque command covers it all
/// (see `OcclusionCull`). Pending commands go out at `flush`, which the
/// renderer calls itself before anything that depends on order: a render
/// target, a clear, a change of the global alpha, a read-back and the end of
/// the frame. A scissor does not flush: each batch carries its own.
///
/// A custom node draws itself in a few lines, the same on both backends:
///
///     void Ribbon::draw(Renderer& renderer, const AffineTransform& transform) {
///         DrawCommand cmd;
///         cmd.texture = brush_;                      // Texture2D*, may be nullptr
///         cmd.primitive = Primitive::TriangleStrip;
///         cmd.positions = positions_.data();         // Vec2 per vertex
///         cmd.colors = colors_.data();               // Color4B per vertex
///         cmd.texCoords = uvs_.data();               // Tex2F per vertex
///         cmd.count = static_cast<int>(positions_.size());
///         cmd.transform = transform;
///         renderer.draw(cmd);
///     }
///
/// Main thread only; a GLES2 renderer needs its context current.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual RendererKind getKind() const = 0;

    /// Starts a frame: takes the design size and viewport from the Director
    /// (`getWinSize`, `getViewportInPixels`), clears (at the first flush,
    /// unless an opaque command covers the whole frame), resets the
    /// per-frame counters.
    void beginFrame();
    void endFrame();

    /// Queues one command. Commands with no vertices, or no positions, draw
    /// nothing and are not counted; nor are commands that cannot be seen.
    void draw(const DrawCommand& command);
    /// Draws every pending command now.
    void flush();

    /// The GL context this renderer drew on is gone (an Android surface was
    /// lost): forget every GL object without a GL call, so that destroying
    /// the renderer touches no context. Textures and programs are uploaded
    /// and compiled again by the next renderer, which is a new context.
    virtual void abandonContext() {}

    /// Lets go of the GL copies of pictures loaded from files that no draw
    /// used in the last `frames` frames (what the screen on show does not
    /// need); each is read from its file again when next drawn. Returns how
    /// many. The null backend holds none.
    virtual size_t releaseTexturesIdleFor(unsigned long /*frames*/) { return 0; }

    /// Drop what later opaque commands hide, draw opaque batches with
    /// blending off (see `OcclusionCull`), cut quads down to what their
    /// pictures show (see `QuadTrim`) and paint vertical gradients from
    /// vertex colours (see `GradientStrip`). On by default; the null backend,
    /// which fills no pixels, turns it off and spares the work.
    void setOcclusionCulling(bool on) { occlusionCulling_ = on; }
    bool isOcclusionCulling() const { return occlusionCulling_; }

    /// Colour the frame is cleared to (default opaque black).
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }

    /// Clears the current target (frame or render target) to `color`.
    /// Under a scissor, only its rectangle.
    void clear(const Color4F& color);

    /// Limits drawing to a rectangle in world points (intersected with the
    /// current limit) until the matching pop. Used for clipping views.
    void pushScissor(const Rect& worldRect);
    void popScissor();

    /// Draws into `target` (a texture of `pointSize` × content scale pixels)
    /// until `popRenderTarget`; the projection maps (0, 0)–pointSize onto it.
    /// False when the backend cannot (then nothing is pushed).
    bool pushRenderTarget(Texture2D* target, const Size& pointSize);
    void popRenderTarget();

    /// Reads pixels of the current target (the frame or a pushed render
    /// target); (x, y) is the region's bottom-left pixel, as in GL. Out:
    /// RGBA, rows from the top. The null backend answers transparent black.
    /// False when the rectangle is empty.
    virtual bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgbaTopDown);

    /// A multiplier for every colour's alpha, used by cross-fades (0..1).
    void setGlobalAlpha(float alpha);
    float getGlobalAlpha() const { return globalAlpha_; }

    /// Draw calls issued since the frame began (what the batch tests count).
    unsigned int getDrawCallCount() const { return drawCalls_; }
    /// Vertices (or indices) of the commands drawn since the frame began, as
    /// the commands gave them (culled commands not counted).
    unsigned long getVertexCount() const { return vertices_; }
    /// How often a draw call used another texture than the one before it,
    /// since the frame began.
    unsigned int getTextureBindCount() const { return textureBinds_; }
    /// Commands dropped as invisible since the frame began.
    unsigned int getCulledCount() const { return culled_; }
    /// Draw calls since the renderer was made.
    unsigned long getTotalDrawCallCount() const { return totalDrawCalls_; }

    /// Design points per axis and the viewport of the current target, pixels.
    const Size& getDesignSize() const { return designSize_; }
    const Rect& getViewportInPixels() const { return viewport_; }

protected:
    Renderer() = default;
    /// A backend that draws nothing keeps no vertices in its batches.
    void setBatchVertices(bool keep) { batcher_.setKeepVertices(keep); }

    /// Backend hooks, called with the frame geometry already set.
    virtual void onBeginFrame() = 0;
    virtual void onEndFrame() {}
    virtual void onDraw(const DrawCommand& command) = 0;
    virtual void onClear(const Color4F&) {}
    /// Scissor in pixels of the current target; `enabled` false turns it off.
    virtual void onScissor(bool enabled, const Rect& pixels) = 0;
    virtual bool onPushRenderTarget(Texture2D* target) = 0;
    /// Back to the previous target (nullptr = the frame).
    virtual void onRenderTargetChanged(Texture2D* target) = 0;

    /// Column-major 4×4: projection (points → clip space) × `transform`.
    void computeMvp(const AffineTransform& transform, float out[16]) const;

    float globalAlpha_ = 1.f;
    unsigned int drawCalls_ = 0;
    unsigned int textureBinds_ = 0;
    unsigned int culled_ = 0;
    unsigned long vertices_ = 0;
    unsigned long totalDrawCalls_ = 0;
    Color4F clearColor_{0.f, 0.f, 0.f, 1.f};
    Size designSize_{320.f, 480.f};
    Rect viewport_{0.f, 0.f, 320.f, 480.f};

private:
    struct TargetState {
        Texture2D* texture;
        Size designSize;
        Rect viewport;
    };
    // The current scissor as the batcher and the backend see it.
    ScissorClip currentClip() const;
    // Sets the backend's scissor when it is not `clip` already.
    void applyScissor(const ScissorClip& clip);
    void issue(const DrawCommand& command, const ScissorClip& clip);
    // How world points map to pixels of the current target.
    PixelGrid pixelGrid() const;
    DrawBatcher batcher_;
    OcclusionCull occlusion_;
    QuadTrim trim_;
    GradientStrip gradient_;
    bool occlusionCulling_ = true;
    // The frame's clear waits for the first flush, which may find it hidden.
    bool frameClearPending_ = false;
    bool viewportCoversFrame_ = false;
    GLProgram* defaultProgram_ = nullptr;
    bool anyTexture_ = false;
    Texture2D* lastTexture_ = nullptr;
    std::vector<Rect> scissors_;
    // What the backend's scissor is set to now.
    ScissorClip appliedClip_;
    std::vector<TargetState> targets_;
};

}  // namespace engine
