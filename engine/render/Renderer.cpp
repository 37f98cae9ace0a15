/*
 * Collects draw commands in a batcher and hands them to the backend hooks in painter's order. With
 * occlusion culling on, draw may trim or replace a command before queueing it, and flush drops
 * what is hidden. Flush also settles the frame's pending clear and sends the batches out through
 * issue. The fields designSize_ and viewport_ describe the current target, so a change of target
 * flushes before it touches them. Scissors form a stack in pixels, and each batch carries the clip
 * it was queued with.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

void Renderer::beginFrame() {
    Director* director = Director::getInstance();
    designSize_ = director->getWinSize();
    viewport_ = director->getViewportInPixels();
    targets_.clear();
    scissors_.clear();
    appliedClip_ = ScissorClip();
    batcher_.clear();
    occlusion_.clear();
    drawCalls_ = 0;
    vertices_ = 0;
    textureBinds_ = 0;
    culled_ = 0;
    // Makes the first draw call of the frame count as a texture bind, even if it uses the texture
    // that ended the last frame.
    anyTexture_ = false;
    // Looked up once a frame: a command without a program batches with
    // those that name the default one.
    static const std::string defaultKey(kShaderPositionTextureColor);
    defaultProgram_ = ShaderCache::getInstance()->programForKey(defaultKey);
    // Pixels outside the viewport are the clear's alone.
    const Size& frame = director->getFrameSize();
    viewportCoversFrame_ = viewport_.getMinX() <= 0.f && viewport_.getMinY() <= 0.f &&
                           viewport_.getMaxX() >= frame.width && viewport_.getMaxY() >= frame.height;
    onBeginFrame();
    frameClearPending_ = true;
}

void Renderer::endFrame() {
    // Needed even when nothing was drawn, because a clear still pending goes out here. Targets
    // left pushed are then popped, so onEndFrame runs with the frame as target.
    flush();
    while (!targets_.empty()) popRenderTarget();
    onEndFrame();
}

void Renderer::draw(const DrawCommand& given) {
    if (given.count <= 0 || !given.positions) return;
    GLProgram* program = given.program ? given.program : defaultProgram_;
    Rect view(0.f, 0.f, designSize_.width, designSize_.height);
    // Fewer pixels to fill for the same frame: quads without their clear parts.
    const DrawCommand* trimmed = occlusionCulling_ ? trim_.trim(given, program, defaultProgram_, view) : nullptr;
    const DrawCommand* command = trimmed ? trimmed : &given;
    // Trimming can leave no quad at all, when they lie wholly outside the view; that counts as a
    // culled command.
    if (command->count <= 0) {
        ++culled_;
        return;
    }
    const ScissorClip clip = currentClip();
    CommandOpacity facts;
    if (occlusionCulling_) {
        facts = OcclusionCull::judge(*command, program, defaultProgram_, globalAlpha_, pixelGrid(), view);
        // A vertical gradient paints the same from vertex colours, without
        // reading its texture.
        if (const DrawCommand* strip = gradient_.strip(*command, facts)) {
            command = strip;
            program = strip->program;
            facts.exactTexels = false;
        }
    }
    DrawBatcher::Result result = batcher_.add(*command, program, view, clip, facts.opaqueLayer);
    if (result == DrawBatcher::Result::Full) {
        // A full batcher is emptied and the same command offered once more, so it still lands
        // after everything queued before it.
        flush();
        result = batcher_.add(*command, program, view, clip, facts.opaqueLayer);
    }
    if (result == DrawBatcher::Result::Culled) {
        ++culled_;
        return;
    }
    // Only a command that went into a batch has a placement for the occlusion pass to refer to.
    if (result == DrawBatcher::Result::Batched && occlusionCulling_) occlusion_.note(batcher_.lastPlacement(), facts);
    vertices_ += static_cast<unsigned long>(command->count);
    // Too large to batch, so it goes out by itself. What is pending must be drawn first to keep
    // painter's order, and the copy names the program outright because the command may have left
    // it null.
    if (result == DrawBatcher::Result::TooLarge) {
        flush();
        DrawCommand alone = *command;
        alone.program = program;
        issue(alone, clip);
    }
}

PixelGrid Renderer::pixelGrid() const {
    PixelGrid grid;
    // A design 320 points wide on a 640 pixel viewport gives 2 pixels per point; an empty design
    // size falls back to 1 rather than dividing by zero.
    grid.scaleX = designSize_.width > 0 ? viewport_.size.width / designSize_.width : 1.f;
    grid.scaleY = designSize_.height > 0 ? viewport_.size.height / designSize_.height : 1.f;
    grid.originX = viewport_.origin.x, grid.originY = viewport_.origin.y;
    return grid;
}

void Renderer::flush() {
    bool covered = false;
    if (occlusionCulling_ && !batcher_.empty()) {
        Rect view(0.f, 0.f, designSize_.width, designSize_.height);
        // Runs before the clear is settled, because its answer decides whether the clear is
        // needed.
        covered = occlusion_.apply(batcher_, view, pixelGrid());
    }
    if (frameClearPending_) {
        frameClearPending_ = false;
        // Both conditions are needed: covering the design rectangle still leaves bars to clear
        // when the viewport is smaller than the frame. As pushRenderTarget flushes before
        // switching, this clear cannot land in a pushed texture.
        if (!(covered && viewportCoversFrame_)) {
            // The whole frame, whatever scissor is current.
            applyScissor(ScissorClip());
            onClear(clearColor_);
        }
    }
    if (batcher_.empty()) return;
    batcher_.flush([this](const DrawCommand& c, const ScissorClip& clip) { issue(c, clip); });
}

void Renderer::issue(const DrawCommand& command, const ScissorClip& clip) {
    if (command.count <= 0) return;
    applyScissor(clip);
    ++drawCalls_;
    ++totalDrawCalls_;
    if (!anyTexture_ || command.texture != lastTexture_) ++textureBinds_;
    anyTexture_ = true;
    lastTexture_ = command.texture;
    onDraw(command);
}

void Renderer::clear(const Color4F& color) {
    flush();
    // The flush may have left the scissor of its last batch set, so the current one is put back
    // before clearing.
    applyScissor(currentClip());
    onClear(color);
}

void Renderer::setGlobalAlpha(float alpha) {
    if (alpha == globalAlpha_) return;
    // Pending commands were judged under the old alpha, so they go out before it changes.
    flush();
    globalAlpha_ = alpha;
}

void Renderer::pushScissor(const Rect& worldRect) {
    // Points to pixels of the current target; the design space maps onto the viewport.
    float sx = designSize_.width > 0 ? viewport_.size.width / designSize_.width : 1.f;
    float sy = designSize_.height > 0 ? viewport_.size.height / designSize_.height : 1.f;
    // With 2 pixels per point and a viewport origin of (0, 20), a 100 x 50 rectangle at (10, 10)
    // becomes 200 x 100 pixels at (20, 40).
    Rect px(viewport_.origin.x + worldRect.origin.x * sx, viewport_.origin.y + worldRect.origin.y * sy,
            worldRect.size.width * sx, worldRect.size.height * sy);
    if (!scissors_.empty()) {
        const Rect& outer = scissors_.back();
        float x0 = std::max(px.getMinX(), outer.getMinX());
        float y0 = std::max(px.getMinY(), outer.getMinY());
        float x1 = std::min(px.getMaxX(), outer.getMaxX());
        float y1 = std::min(px.getMaxY(), outer.getMaxY());
        // Rectangles that do not meet give an empty one, not a negative size: an outer range of 0
        // to 100 and a new one of 150 to 200 give 100 - 150 = -50, held at 0. It is still pushed,
        // so the matching pop stays right.
        px = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    scissors_.push_back(px);
}

void Renderer::popScissor() {
    if (scissors_.empty()) return;
    scissors_.pop_back();
}

ScissorClip Renderer::currentClip() const {
    ScissorClip clip;
    if (scissors_.empty()) return clip;
    // The whole pixels the backend keeps, and the same rectangle in points.
    const Rect& px = scissors_.back();
    clip.on = true;
    clip.pixels = Rect(std::floor(px.origin.x + 0.5f), std::floor(px.origin.y + 0.5f),
                       std::floor(px.size.width + 0.5f), std::floor(px.size.height + 0.5f));
    float sx = designSize_.width > 0 ? viewport_.size.width / designSize_.width : 1.f;
    float sy = designSize_.height > 0 ? viewport_.size.height / designSize_.height : 1.f;
    // Derived from the rounded pixels, not the rectangle first asked for, so clipping in points
    // agrees with the backend's scissor.
    clip.world = Rect((clip.pixels.origin.x - viewport_.origin.x) / sx, (clip.pixels.origin.y - viewport_.origin.y) / sy,
                      clip.pixels.size.width / sx, clip.pixels.size.height / sy);
    return clip;
}

void Renderer::applyScissor(const ScissorClip& clip) {
    if (clip == appliedClip_) return;
    appliedClip_ = clip;
    onScissor(clip.on, clip.pixels);
}

bool Renderer::pushRenderTarget(Texture2D* target, const Size& pointSize) {
    if (!target || pointSize.width <= 0.f || pointSize.height <= 0.f) return false;
    // Pending commands belong to the old target and need its size and viewport.
    flush();
    // Its pixels in memory no longer say what it holds.
    target->markRenderTarget();
    // On refusal the size, viewport and target stack are still those of the old target, so the
    // caller must not pop.
    if (!onPushRenderTarget(target)) return false;
    targets_.push_back({target, designSize_, viewport_});
    designSize_ = pointSize;
    viewport_ = Rect(0.f, 0.f, float(target->getPixelsWide()), float(target->getPixelsHigh()));
    onRenderTargetChanged(target);
    return true;
}

void Renderer::popRenderTarget() {
    if (targets_.empty()) return;
    // Must come before the old size and viewport return, as the pending commands were queued for
    // the target being left.
    flush();
    TargetState previous = targets_.back();
    targets_.pop_back();
    designSize_ = previous.designSize;
    viewport_ = previous.viewport;
    onRenderTargetChanged(targets_.empty() ? nullptr : targets_.back().texture);
}

bool Renderer::readPixels(int, int, int width, int height, std::vector<uint8_t>& rgbaTopDown) {
    flush();
    if (width <= 0 || height <= 0) return false;
    rgbaTopDown.assign(size_t(width) * size_t(height) * 4, 0);
    return true;
}

void Renderer::computeMvp(const AffineTransform& t, float m[16]) const {
    // Orthographic projection of the design rectangle onto clip space (-1..1),
    // times the node's 2D transform, column-major.
    float w = designSize_.width > 0 ? designSize_.width : 1.f;
    float h = designSize_.height > 0 ? designSize_.height : 1.f;
    float px = 2.f / w, py = 2.f / h;
    std::fill(m, m + 16, 0.f);
    m[0] = px * t.a;
    m[1] = py * t.b;
    m[4] = px * t.c;
    m[5] = py * t.d;
    m[10] = 1.f;
    // The -1 moves the origin to the corner of clip space: on a design 320 wide, x = 0 maps to -1,
    // 160 to 0 and 320 to 1.
    m[12] = px * t.tx - 1.f;
    m[13] = py * t.ty - 1.f;
    m[15] = 1.f;
}

}  // namespace engine
