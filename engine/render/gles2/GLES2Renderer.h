#pragma once

#include <map>
#include <set>

#include "engine/render/Renderer.h"
#include "engine/render/gles2/GLStateCache.h"

namespace engine {

/// The OpenGL ES 2.0 backend. Draws on the context current when it was made
/// (a window's or an `OffscreenSurface`'s) into the framebuffer bound when a
/// frame begins. Textures and programs are uploaded / compiled on first use
/// in this context. Made by `createRenderer(RendererKind::GLES2)`.
class GLES2Renderer : public Renderer {
public:
    GLES2Renderer();
    ~GLES2Renderer() override;
    RendererKind getKind() const override { return RendererKind::GLES2; }

    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgbaTopDown) override;
    void abandonContext() override;
    size_t releaseTexturesIdleFor(unsigned long frames) override;

protected:
    void onBeginFrame() override;
    void onEndFrame() override;
    void onDraw(const DrawCommand& command) override;
    void onClear(const Color4F& color) override;
    void onScissor(bool enabled, const Rect& pixels) override;
    bool onPushRenderTarget(Texture2D* target) override;
    void onRenderTargetChanged(Texture2D* target) override;

private:
    bool prepareProgram(GLProgram* program);
    GLuint prepareTexture(Texture2D* texture);
    void deletePendingTextures();

    unsigned long context_;
    GLStateCache state_;
    Texture2D* white_ = nullptr;
    GLint frameFramebuffer_ = 0;
    std::set<GLuint> ownTextures_;
    std::map<GLuint, GLuint> framebuffers_;  // texture name -> FBO
    // Textures with a source file, by name: the last frame that drew each.
    struct Drawn {
        Texture2D* texture;
        unsigned long frame;
    };
    std::map<GLuint, Drawn> fromFiles_;
    // Textures whose GL filter is nearest for now in place of their own
    // linear one (an exact-texel draw).
    std::set<GLuint> nearestNow_;
    void sampleNearest(GLuint name, const Texture2D& texture, bool nearest);
    unsigned long frame_ = 0;
    bool abandoned_ = false;
};

}  // namespace engine
