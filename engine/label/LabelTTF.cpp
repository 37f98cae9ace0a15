/*
 * Turns a string into a picture by rasterizing it at pixel size and shows that picture as a
 * sprite. Each setter that changes a value runs updateTexture(), which draws the text anew and
 * sets the label's size at once. A bitmap small enough for a shared text page is kept in waiting_
 * until the first draw() places it there, while a larger one gets a texture of its own straight
 * away. The page slot belongs to the label until the next update or its destruction gives it back.
 */
#include "engine/label/LabelTTF.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/label/TrueTypeRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

LabelTTF* LabelTTF::create() {
    LabelTTF* l = new LabelTTF();
    l->init();
    l->autorelease();
    return l;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    // Always a label: one whose text cannot be drawn shows nothing.
    LabelTTF* l = new LabelTTF();
    l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    l->autorelease();
    return l;
}

LabelTTF::~LabelTTF() { releaseSlot(); }

// Clearing page_ keeps a slot from being given back twice, and makes the call harmless when the
// label holds none.
void LabelTTF::releaseSlot() {
    if (page_) page_->giveBack(slot_);
    page_ = nullptr;
}

bool LabelTTF::init() { return initWithString("", "", 12.f); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    // On failure here no field has been set yet; an unresolved font, by contrast, also returns
    // false but leaves a complete label that shows nothing.
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    fontPath_ = TrueTypeRasterizer::getInstance()->resolveFont(fontName);
    if (fontPath_.empty()) logWarning("LabelTTF: no usable font for \"%s\"", fontName.c_str());
    updateTexture();
    return !fontPath_.empty();
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    // The resolved path is kept, so the other setters rasterize without looking the font up again.
    // An empty path makes updateTexture() leave the label without a texture.
    fontPath_ = TrueTypeRasterizer::getInstance()->resolveFont(fontName);
    updateTexture();
}

void LabelTTF::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    updateTexture();
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& transform) {
    // Placing this late means that several changes between two draws take one slot, for the last
    // text only.
    if (!waiting_.empty()) placeWaitingBitmap();
    Sprite::draw(renderer, transform);
}

void LabelTTF::placeWaitingBitmap() {
    // The scale the bitmap was rasterized at, which the director's may no longer equal.
    const float scale = waitingScale_;
    // Read before the texture changes and handed back below, so that drawing does not alter the
    // size set by updateTexture().
    const Size content = getContentSize();
    Rect slot;
    TextPage* page = TextPage::place(waiting_, waitingWidth_, waitingHeight_,
                                     int(std::lround(TextPage::kSideAtScale1 * scale)), slot);
    if (page) {
        page_ = page;
        slot_ = slot;
        setTexture(page->getTexture());
        // The slot is in pixels and the rect in points: at scale 2, a slot at x 64 that is 150
        // wide becomes x 32, width 75.
        setTextureRect(Rect(slot.origin.x / scale, slot.origin.y / scale, slot.size.width / scale,
                            slot.size.height / scale),
                       false, content);
    } else {
        // No page to be had: a texture of its own, as for a large text.
        Texture2D* texture = Texture2D::createWithPixels(std::move(waiting_), waitingWidth_, waitingHeight_);
        setTexture(texture);
        setTextureRect(Rect(Vec2(), texture ? texture->getContentSize() : Size()), false, content);
    }
    // Swapping with a fresh vector frees the memory, which clear() would keep, and the empty list
    // tells draw() that nothing waits.
    std::vector<uint8_t>().swap(waiting_);
    updateColor();
}

void LabelTTF::updateTexture() {
    const float scale = Director::getInstance()->getContentScaleFactor();
    // The height counts only together with a width. With dimensions 100 × 0 at scale 2 the
    // rasterizer gets width 200 and height 0, and the content size follows the bitmap.
    const bool box = dimensions_.width > 0.f && dimensions_.height > 0.f;
    TrueTypeRasterizer::Bitmap bitmap;
    bool drawn = !fontPath_.empty() &&
                 TrueTypeRasterizer::getInstance()->rasterize(
                     text_, fontPath_, int(std::lround(fontSize_ * scale)),
                     dimensions_.width > 0.f ? int(std::lround(dimensions_.width * scale)) : 0,
                     box ? int(std::lround(dimensions_.height * scale)) : 0, hAlignment_, vAlignment_, bitmap);
    // The old slot and any bitmap not yet placed belong to the previous text, so both go even when
    // the new text cannot be drawn.
    releaseSlot();
    std::vector<uint8_t>().swap(waiting_);
    if (drawn && TextPage::fits(bitmap.width, bitmap.height, int(std::lround(TextPage::kSideAtScale1 * scale)))) {
        // Sized now; the page's slot waits for the first draw.
        setTexture(nullptr);
        const Rect rect(0, 0, bitmap.width / scale, bitmap.height / scale);
        setTextureRect(rect, false, box ? dimensions_ : rect.size);
        waiting_ = std::move(bitmap.rgba);
        waitingWidth_ = bitmap.width;
        waitingHeight_ = bitmap.height;
        waitingScale_ = scale;
    } else {
        Texture2D* texture = drawn ? Texture2D::createWithPixels(std::move(bitmap.rgba), bitmap.width, bitmap.height)
                                   : nullptr;
        setTexture(texture);
        Size textureSize = texture ? texture->getContentSize() : Size();
        // With a full box the content size stays dimensions_, even when there is no texture;
        // otherwise it drops to zero.
        setTextureRect(Rect(Vec2(), textureSize), false, box ? dimensions_ : textureSize);
    }
    updateColor();
}

}  // namespace engine
