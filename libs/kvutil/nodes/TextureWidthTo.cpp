/*
 * Changes the width of a sprite's texture rectangle in a straight line from its width at the start
 * of the action to a fixed end width. startWithTarget checks the target and reads the start width;
 * update does nothing unless that check passed.
 */
#include "libs/kvutil/nodes/TextureWidthTo.h"

#include <new>

#include "engine/base/Log.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"

TextureWidthTo* TextureWidthTo::create(float duration, int width) {
    TextureWidthTo* action = new (std::nothrow) TextureWidthTo();
    if (action && action->initWithDuration(duration, width)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool TextureWidthTo::initWithDuration(float duration, int width) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    endWidth_ = static_cast<float>(width);
    return true;
}

void TextureWidthTo::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<KvRepeatableSprite*>(target);
    valid_ = sprite != nullptr;
    ENGINE_ASSERT(valid_, "TextureWidthTo needs a KvRepeatableSprite");
    if (sprite) startWidth_ = sprite->getTextureRect().size.width;
}

void TextureWidthTo::update(float t) {
    if (!valid_) return;
    auto* sprite = static_cast<KvRepeatableSprite*>(getTarget());
    engine::Rect rect = sprite->getTextureRect();
    // Only the width is replaced; origin and height stay as the sprite has them now. From 40 to
    // 100, t 0.25 gives 40 + 60 * 0.25 = 55.
    rect.size.width = startWidth_ + (endWidth_ - startWidth_) * t;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

TextureWidthTo* TextureWidthTo::clone() const {
    TextureWidthTo* copy = new (std::nothrow) TextureWidthTo();
    if (copy) {
        // endWidth_ was set from an int, so casting it back loses nothing for widths up to 2^24.
        copy->initWithDuration(getDuration(), static_cast<int>(endWidth_));
        copy->autorelease();
    }
    return copy;
}
