/*
 * Draws a solid rectangle in the node's displayed colour and opacity. The creation paths end in
 * the initWithColor that takes a size, with the window's size as the default, and draw rebuilds
 * the quad on each call, so later changes of colour, opacity or size need no extra update.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create() {
    LayerColor* l = new LayerColor();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    // Has to follow Layer::init, which sets the window's size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color4B displayed = getDisplayedColorAndOpacity();
    const Color3B c(displayed.r, displayed.g, displayed.b);
    const uint8_t o = displayed.a;
    if (o == 0 && blend_ == BlendFunc::premultiplied()) return;  // invisible: nothing to blend
    // The colour is premultiplied by the opacity, as the default blend expects: red 200 at opacity
    // 128 becomes 200 * 128 / 255 = 100.
    Color4B v(uint8_t(c.r * o / 255), uint8_t(c.g * o / 255), uint8_t(c.b * o / 255), o);
    float w = contentSize_.width, h = contentSize_.height;
    // Strip order: lower left, lower right, upper left, upper right, so that two triangles cover
    // the rectangle.
    Vec2 positions[4] = {{0.f, 0.f}, {w, 0.f}, {0.f, h}, {w, h}};
    Color4B colors[4] = {v, v, v, v};
    DrawCommand cmd;
    // The command refers to local arrays, which end with this call.
    cmd.positions = positions;
    cmd.colors = colors;
    cmd.count = 4;
    cmd.primitive = Primitive::TriangleStrip;
    cmd.blend = blend_;
    cmd.transform = transform;
    renderer.draw(cmd);
}

}  // namespace engine
