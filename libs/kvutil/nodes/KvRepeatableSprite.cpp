/*
 * Scrolls a tiled picture by shifting the quad's texture coordinates. savedQuad_ holds the quad
 * that the offset is added to, so successive offsets replace one another instead of adding up.
 * offsetApplied_ tells whether the current quad already carries textureOffset_; a new texture or
 * quad clears it.
 */
#include "libs/kvutil/nodes/KvRepeatableSprite.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

KvRepeatableSprite* KvRepeatableSprite::create(const std::string& file) {
    KvRepeatableSprite* sprite = new (std::nothrow) KvRepeatableSprite();
    if (sprite && sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool KvRepeatableSprite::init() {
    if (!Sprite::init()) return false;
    savedQuad_ = getQuad();
    return true;
}

void KvRepeatableSprite::setTexture(engine::Texture2D* texture) {
    // Scrolling pushes coordinates outside 0 to 1, and only repeat wrap shows the picture again
    // there.
    if (texture) texture->setTexParameters(engine::TexParams::linearRepeat());
    Sprite::setTexture(texture);
    savedQuad_ = getQuad();
    offsetApplied_ = false;
}

void KvRepeatableSprite::setTextureRect(const engine::Rect& rect, bool rotated, const engine::Size& untrimmedSize) {
    Sprite::setTextureRect(rect, rotated, untrimmedSize);
    savedQuad_ = getQuad();
    // The base call has laid out fresh coordinates, so the current offset must be put back on top.
    updateTextureCoords();
}

void KvRepeatableSprite::setTextureOffset(const engine::Vec2& offset) {
    engine::Texture2D* texture = getTexture();
    if (!texture) {
        // Without a texture there is no size to wrap to: the offset is kept as given, and the next
        // call that has a texture wraps both axes.
        textureOffset_ = offset;
        wrapsKnown_ = false;
        return;
    }
    float scale = engine::Director::getInstance()->getContentScaleFactor();
    float w = static_cast<float>(texture->getPixelsWide()) / scale;
    float h = static_cast<float>(texture->getPixelsHigh()) / scale;
    // Each axis wraps again only when it was given a new value: the red
    // line scrolls along x alone, the stars along y alone.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const bool known = wrapsKnown_ && same(w, wrappedSize_.x) && same(h, wrappedSize_.y);
    // The remainder keeps its sign: with w = 100, an x of 250 becomes 50, while -30 stays -30.
    const engine::Vec2 wrapped(known && same(offset.x, givenOffset_.x) ? textureOffset_.x : std::fmod(offset.x, w),
                               known && same(offset.y, givenOffset_.y) ? textureOffset_.y : std::fmod(offset.y, h));
    givenOffset_ = offset;
    wrappedSize_ = engine::Vec2(w, h);
    wrapsKnown_ = true;
    // An equal offset is not enough to skip the work: after the quad was replaced, the same offset
    // still has to be written.
    if (offsetApplied_ && std::memcmp(&wrapped, &textureOffset_, sizeof wrapped) == 0) return;
    textureOffset_ = wrapped;
    updateTextureCoords();
}

void KvRepeatableSprite::setRepeatOffsetX(float x) { setTextureOffset(engine::Vec2(x, textureOffset_.y)); }

void KvRepeatableSprite::updateTextureCoords() {
    engine::Texture2D* texture = getTexture();
    if (!texture) return;
    double scale = engine::Director::getInstance()->getContentScaleFactor();
    // Points times scale are pixels, divided by the texture's width: 50 points at scale 2 on 400
    // pixels shift u by 0.25.
    double du = (textureOffset_.x * scale) / texture->getPixelsWide();
    double dv = (textureOffset_.y * scale) / texture->getPixelsHigh();
    engine::Quad quad = getQuad();
    auto shift = [du, dv](engine::Tex2F saved) {
        return engine::Tex2F(static_cast<float>(saved.u + du), static_cast<float>(saved.v + dv));
    };
    quad.bl.texCoord = shift(savedQuad_.bl.texCoord);
    quad.br.texCoord = shift(savedQuad_.br.texCoord);
    quad.tl.texCoord = shift(savedQuad_.tl.texCoord);
    quad.tr.texCoord = shift(savedQuad_.tr.texCoord);
    setQuad(quad);
    // Must follow setQuad(), which clears the flag.
    offsetApplied_ = true;
}

void KvRepeatableSprite::setQuad(const engine::Quad& quad) {
    Sprite::setQuad(quad);
    offsetApplied_ = false;
}
