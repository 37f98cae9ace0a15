#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with one colour; its opacity fades (FadeTo etc.).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    /// A layer of `color` covering the window.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    /// `width` × `height` points; the opacity becomes `color.a`.
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace engine
