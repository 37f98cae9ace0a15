#pragma once

#include <string>

#include "engine/sprite/Sprite.h"

/// A vertical gauge: a sprite that shows only the lower part of its picture.
/// The fill y (0 to 1, 1 at first) is the part shown, measured from the
/// bottom; the content size shrinks with it. The picture may be a piece of
/// a sheet: the gauge measures against that piece. Main thread.
class FillSprite : public engine::Sprite {
public:
    /// A full gauge of the picture `file`; nullptr when it cannot be used.
    static FillSprite* create(const std::string& file);

    /// Clamps `fill` to [0, 1] and shows that lower part of the picture.
    virtual void setFillY(float fill);
    virtual float getFillY() { return fillY_; }

    /// The whole picture's rectangle in its texture, points.
    const engine::Rect& getPictureRect() const { return picture_; }

private:
    float fillY_ = 1.f;
    engine::Rect picture_;
};
