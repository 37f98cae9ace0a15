#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// The backend with no GL at all: it only counts what would be drawn, and
/// remembers the last command's texture and blend for tests. Made by
/// `createRenderer(RendererKind::Null)`.
class NullRenderer : public Renderer {
public:
    NullRenderer() {
        setBatchVertices(false);
        // No pixels to save: hidden commands count as draw calls here.
        setOcclusionCulling(false);
    }
    RendererKind getKind() const override { return RendererKind::Null; }
    Texture2D* getLastTexture() const { return lastTexture_; }
    /// Texture and blend of each draw call of the current frame, in order.
    struct Call {
        Texture2D* texture;
        BlendFunc blend;
        int count;
    };
    const std::vector<Call>& getFrameCalls() const { return calls_; }
    const BlendFunc& getLastBlend() const { return lastBlend_; }

protected:
    void onBeginFrame() override { calls_.clear(); }
    void onDraw(const DrawCommand& command) override {
        lastTexture_ = command.texture;
        lastBlend_ = command.blend;
        calls_.push_back({command.texture, command.blend, command.count});
    }
    void onScissor(bool, const Rect&) override {}
    bool onPushRenderTarget(Texture2D*) override { return true; }
    void onRenderTargetChanged(Texture2D*) override {}

private:
    Texture2D* lastTexture_ = nullptr;
    BlendFunc lastBlend_;
    std::vector<Call> calls_;
};

}  // namespace engine
