#include "libs/kvutil/nodes/FillSprite.h"

#include <algorithm>
#include <new>

#include "engine/render/Texture2D.h"

FillSprite* FillSprite::create(const std::string& file) {
    FillSprite* sprite = new (std::nothrow) FillSprite();
    if (sprite && sprite->initWithFile(file)) {
        sprite->picture_ = sprite->getTextureRect();
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

void FillSprite::setFillY(float fill) {
    fillY_ = std::min(1.f, std::max(0.f, fill));
    if (!getTexture()) return;
    // Texture rectangles count y from the top of the picture, so the lower
    // part f starts (1 - f) of the height down.
    float height = picture_.size.height;
    engine::Rect rect = getTextureRect();
    rect.origin.y = picture_.origin.y + height * (1.f - fillY_);
    rect.size.height = height * fillY_;
    setTextureRect(rect);
}
