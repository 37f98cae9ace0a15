/*
 * Lays out a textured quad from a texture and a rectangle of it, and hands it to the renderer as
 * one draw command. The init paths meet in the three-argument `initWithTexture`, which resets the
 * sprite and then sets texture, rect and colours in that order. `setTextureRect` works out corner
 * positions and texture coordinates from the texture, the rotation, the flips and `frameOffset_`,
 * so these must be stored before it runs. `draw` rewrites the tint only when the displayed colour
 * has changed, and keeps the boxes it measures until `quadMoved` drops them.
 */
#include "engine/sprite/Sprite.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/PictureSheets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/DesignSizes.h"
#include "engine/sprite/SpriteBatchNode.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

namespace {
template <class F>
Sprite* make(F&& init) {
    // `init` runs on a sprite that is not autoreleased yet, so a failed one can be deleted here
    // directly and the caller gets nullptr.
    Sprite* s = new Sprite();
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
}  // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // The null test comes first because the three-argument `initWithTexture` accepts nullptr, as
    // `init` relies on; here a null texture must give no sprite at all.
    return make([&](Sprite* s) { return texture && s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return texture && s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

// Gives back the reference that `setTexture` took through `assignRetained`.
Sprite::~Sprite() { releaseAndNull(texture_); }

bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

namespace {
// The content size a named picture or frame is laid out with: its design
// size when the game gave one, else what the file holds.
Size designSizeOr(const std::string& name, const Size& fallback) {
    const Size* design = DesignSizes::getInstance()->find(name);
    return design ? *design : fallback;
}

// The texture that shows `file` and the rectangle of it that is the picture
// (its piece of a sheet, or all of it); nullptr and an empty rectangle when
// it cannot be loaded.
Texture2D* pictureTexture(const std::string& file, Rect& whole) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    whole = Rect();
    if (!texture) return nullptr;
    const PictureSheets::Piece* piece = PictureSheets::getInstance()->find(file);
    // A picture with no sheet piece starts at (0, 0), so callers may add `whole.origin` to a
    // rectangle whether the picture is packed or not.
    whole = piece ? piece->rect : Rect(Vec2(), texture->getContentSize());
    return texture;
}
}  // namespace

bool Sprite::setPicture(const std::string& file) {
    Rect whole;
    Texture2D* texture = pictureTexture(file, whole);
    if (!texture) return false;
    // The texture goes first: `setTextureRect` divides by the pixel size of whatever `texture_` is
    // at that moment.
    setTexture(texture);
    setTextureRect(whole);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // A picture that cannot be loaded was logged by the cache; the sprite
    // then draws nothing but keeps its design size.
    Rect rect;
    Texture2D* texture = pictureTexture(file, rect);
    if (!initWithTexture(texture, rect, false)) return false;
    Size design = designSizeOr(file, rect.size);
    // Laid out again only when the design size differs. A 100x80 picture with a design size of
    // 120x90 keeps its 100x80 quad, now starting at (10, 5) inside a 120x90 content size. A
    // picture that failed to load has an empty `rect`, so only the content size changes.
    if (design != rect.size) setTextureRect(rect, false, design);
    return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Rect whole;
    // With a piece at (200, 40), asking for (10, 5, 32, 32) shows (210, 45, 32, 32) of the sheet.
    // Without a texture the rectangle is passed on as given, so the sprite still gets its size.
    Texture2D* texture = pictureTexture(file, whole);
    // A rectangle of a packed picture is that rectangle of its piece.
    return initWithTexture(texture, texture ? Rect(whole.origin + rect.origin, rect.size) : rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

// Also clears what an earlier setup may have left (flips, frame offset, blend, quad), since the
// layout at the end reads the flips and the offset. A null texture is accepted: positions are laid
// out, texture coordinates stay zero.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    flipX_ = flipY_ = false;
    frameOffset_ = Vec2();
    blend_ = BlendFunc::premultiplied();
    quad_ = Quad{};
    quadMoved();
    // Virtual on purpose: subclasses see the texture and rect being set.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Comes after the quad was zeroed above, which wiped its colours too.
    updateColor();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The call above laid the piece out with no offset and its own size as content size; this
    // second layout brings in the frame's offset and original size.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* frame = frames->spriteFrameByName(name);
    if (!frame) {
        // The atlas is missing or damaged (logged once where it was loaded):
        // an empty sprite of the frame's design size stands in.
        frames->noteMissingFrame(name);
        if (!initWithTexture(nullptr, Rect(), false)) return false;
        // The sprite exists with an empty rect by now, so this changes only its content size; a
        // name with no design size gives a sprite of size zero.
        setTextureRect(Rect(), false, designSizeOr(name, Size()));
        return true;
    }
    if (!initWithSpriteFrame(frame)) return false;
    // At this point the content size is the frame's original size, which serves as the fallback. A
    // differing design size is applied with the same rect and rotation, and `frameOffset_` still
    // shifts the piece inside the new size.
    Size design = designSizeOr(name, getContentSize());
    if (design != getContentSize()) setTextureRect(getTextureRect(), isTextureRectRotated(), design);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (batchNode_ && texture != batchNode_->getTexture()) {
        ENGINE_ASSERT(false, "a sprite in a batch shows the batch's texture only");
        return;
    }
    // Setting the same texture again neither touches the reference count nor marks the node.
    if (texture == texture_) return;
    assignRetained(texture_, texture);
    // A batch decides whether to draw a node by comparing textures when it works out its pieces,
    // so a new texture must mark the node even though no corner moved.
    markShapeChanged();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Stored before `updateTextureCoords`, which reads the member and not the argument.
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    rect_ = rect;
    updateTextureCoords(rect);

    // `frameOffset_` stays unflipped and only this copy is mirrored, so flipping twice restores
    // the layout. With content 100 wide, a piece 60 wide and offset 5, the piece starts at 5 + 20
    // = 25 and leaves 15 free on the right; flipped it starts at -5 + 20 = 15 and leaves 25.
    Vec2 relativeOffset = frameOffset_;
    if (flipX_) relativeOffset.x = -relativeOffset.x;
    if (flipY_) relativeOffset.y = -relativeOffset.y;
    offsetPosition_.x = relativeOffset.x + (contentSize_.width - rect.size.width) / 2.f;
    offsetPosition_.y = relativeOffset.y + (contentSize_.height - rect.size.height) / 2.f;

    float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    float x2 = x1 + rect.size.width, y2 = y1 + rect.size.height;
    quad_.bl.position = Vec2(x1, y1);
    quad_.br.position = Vec2(x2, y1);
    quad_.tl.position = Vec2(x1, y2);
    quad_.tr.position = Vec2(x2, y2);
    quadMoved();
}

void Sprite::updateTextureCoords(const Rect& rect) {
    if (!texture_) return;
    // Rects are in points and textures in pixels, hence the scale. At scale 2 in a 256x256
    // texture, rect (16, 32, 64, 32) becomes (32, 64, 128, 64) pixels: left 0.125, right 0.625,
    // top 0.25, bottom 0.5.
    float scale = Director::getInstance()->getContentScaleFactor();
    float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
    float x = rect.origin.x * scale, y = rect.origin.y * scale;
    float rw = rect.size.width * scale, rh = rect.size.height * scale;
    if (rectRotated_) {
        // Stored a quarter turn clockwise: the picture's left edge runs along
        // the top of its place in the texture.
        float left = x / w, right = (x + rh) / w, top = y / h, bottom = (y + rw) / h;
        // Width runs down the texture here, so a horizontal flip swaps top and bottom and a
        // vertical one swaps left and right, the reverse of the upright case.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.texCoord = Tex2F(left, top);
        quad_.br.texCoord = Tex2F(left, bottom);
        quad_.tl.texCoord = Tex2F(right, top);
        quad_.tr.texCoord = Tex2F(right, bottom);
    } else {
        float left = x / w, right = (x + rw) / w, top = y / h, bottom = (y + rh) / h;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        // Texture rows count downwards while node y grows upwards, so the lower corners take
        // `bottom`, the larger value.
        quad_.bl.texCoord = Tex2F(left, bottom);
        quad_.br.texCoord = Tex2F(right, bottom);
        quad_.tl.texCoord = Tex2F(left, top);
        quad_.tr.texCoord = Tex2F(right, top);
    }
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Must be stored before `setTextureRect`, which adds it to the centred position.
    frameOffset_ = frame->getOffset();
    if (frame->getTexture() != texture_) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_ &&
           frame->getOffset() == frameOffset_;
}

void Sprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    updateColor();
}

void Sprite::setColor(const Color3B& color) {
    Node::setColor(color);
    updateColor();
}

void Sprite::setFlipX(bool flip) {
    if (flip == flipX_) return;
    flipX_ = flip;
    // Runs the whole layout again with the current values, since a flip changes both the texture
    // coordinates and the mirrored frame offset.
    setTextureRect(rect_, rectRotated_, contentSize_);
}

void Sprite::setFlipY(bool flip) {
    if (flip == flipY_) return;
    flipY_ = flip;
    setTextureRect(rect_, rectRotated_, contentSize_);
}

void Sprite::updateColor() {
    // The quad gets the premultiplied tint while `appliedColor_` keeps the plain one, so it can be
    // compared with the displayed colour later. Red 200 at opacity 128 is written as 200 * 128 /
    // 255 = 100.
    const Color4B displayed = getDisplayedColorAndOpacity();
    const Color3B c(displayed.r, displayed.g, displayed.b);
    const uint8_t o = displayed.a;
    // Premultiplied pictures need premultiplied tints.
    Color4B v(uint8_t(c.r * o / 255), uint8_t(c.g * o / 255), uint8_t(c.b * o / 255), o);
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = v;
    appliedColor_ = Color4B(c, o);
    colorApplied_ = true;
}

void Sprite::updateColorIfNeeded() { updateColorIfNeeded(getDisplayedColorAndOpacity()); }

void Sprite::updateColorIfNeeded(const Color4B& displayed) {
    // `colorApplied_` is needed because the initial `appliedColor_`, clear black, is also a colour
    // a node may really display.
    if (!colorApplied_ || displayed != appliedColor_) updateColor();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // A batched sprite must not draw itself as well: its batch already copies the quad into its
    // own draw call.
    if (!texture_ || batchNode_) return;
    updateColorIfNeeded();
    // Reads the four corners as one array starting at `bl`, so they must lie one after another in
    // `Quad`.
    DrawCommand cmd = DrawCommand::fromVertices(&quad_.bl, 4, Primitive::TriangleStrip, transform);
    cmd.texture = texture_;
    cmd.blend = blend_;
    // A clear sprite is left for the renderer to measure and drop.
    const Vertex* corners = &quad_.bl;
    if (corners[0].color.a != 0 || corners[1].color.a != 0 || corners[2].color.a != 0 || corners[3].color.a != 0) {
        // Two levels are kept: a sprite that only moves reuses its local box and transforms it
        // again, while one drawn with the same transform reuses the world box too. Comparing bytes
        // can at worst call equal transforms different (0 and -0), which costs a measurement and
        // nothing else.
        if (!drawnBoxKept_ || std::memcmp(&transform, &drawnTransform_, sizeof transform) != 0) {
            if (!localBoxKept_) {
                // Corner by corner, as the renderer measures a command.
                localMinX_ = localMaxX_ = corners[0].position.x;
                localMinY_ = localMaxY_ = corners[0].position.y;
                for (int i = 1; i < 4; ++i) {
                    const Vec2& p = corners[i].position;
                    localMinX_ = std::min(localMinX_, p.x), localMaxX_ = std::max(localMaxX_, p.x);
                    localMinY_ = std::min(localMinY_, p.y), localMaxY_ = std::max(localMaxY_, p.y);
                }
                localBoxKept_ = true;
            }
            float minX = localMinX_, minY = localMinY_, maxX = localMaxX_, maxY = localMaxY_;
            transformBox(transform, minX, minY, maxX, maxY);
            drawnBoxKept_ = Rect::fromEdges(minX, minY, maxX, maxY, drawnBox_);
            drawnTransform_ = transform;
        }
        // When `fromEdges` reports failure no bounds are passed, and the flag, still false, makes
        // the next draw measure again.
        if (drawnBoxKept_) cmd.worldBounds = &drawnBox_;
    }
    renderer.draw(cmd);
}

}  // namespace engine
