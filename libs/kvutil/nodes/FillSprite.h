#pragma once

#include <string>

#include "engine/sprite/Sprite.h"

/// A vertical gauge: a sprite that shows only the lower part of its picture.
/// The fill y (0 to 1, 1 at first) is the part shown, measured from the
/// bottom; the content size shrinks with it. Main thread.
class FillSprite : public engine::Sprite {
public:
    /// A full gauge of the picture `file`; nullptr when it cannot be used.
    static FillSprite* create(const std::string& file);

    /// Clamps `fill` to [0, 1] and shows that lower part of the picture.
    virtual void setFillY(float fill);
    virtual float getFillY() { return fillY_; }

private:
    float fillY_ = 1.f;
};
