/*
 * Holds an atlas picture's description (texture, rect, rotation, offset, untrimmed size) for
 * sprites to show, keeping the texture retained for as long as the frame lives.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    SpriteFrame* f = new SpriteFrame();
    assignRetained(f->texture_, texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    // A whole texture is untrimmed, so there is no offset and both sizes agree.
    return create(texture, Rect(Vec2(), size), false, Vec2(), size);
}

SpriteFrame::~SpriteFrame() { releaseAndNull(texture_); }

}  // namespace engine
