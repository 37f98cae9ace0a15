#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

/// A named piece of a texture: the rectangle it is cut from, whether it is
/// stored rotated a quarter turn, and how it sits in its untrimmed picture.
/// Every size is in points (pixels / content scale factor). Holds its
/// texture. Reference counted; main thread.
class SpriteFrame : public Ref {
public:
    /// `rect`: where the piece lies in the texture (points; for a rotated
    /// piece the width and height are those of the upright picture).
    /// `offset`: the trimmed piece's centre relative to the untrimmed
    /// picture's centre. `originalSize`: the untrimmed picture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    /// The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
