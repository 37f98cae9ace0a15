#pragma once

#include <string>

#include "engine/sprite/Sprite.h"

/// A sprite whose picture tiles (its texture repeats) and can be scrolled by
/// an offset in points. A texture rectangle wider than the picture shows it
/// several times side by side. Used for the scrolling star field, ground, red
/// line and bars. Main thread.
class KvRepeatableSprite : public engine::Sprite {
public:
    /// A repeatable sprite of the picture `file`; nullptr when it cannot be loaded.
    static KvRepeatableSprite* create(const std::string& file);

    bool init() override;
    /// Takes `texture` with linear filtering and repeat wrap on both axes.
    void setTexture(engine::Texture2D* texture) override;
    using engine::Sprite::setTextureRect;
    void setTextureRect(const engine::Rect& rect, bool rotated, const engine::Size& untrimmedSize) override;

    /// The texture shift in points, wrapped to one picture size.
    virtual engine::Vec2 getTextureOffset() { return textureOffset_; }
    virtual void setTextureOffset(const engine::Vec2& offset);
    virtual float getRepeatOffsetX() { return textureOffset_.x; }
    virtual void setRepeatOffsetX(float x);
    /// Rewrites the quad's texture coordinates from the laid-out quad and the offset.
    virtual void updateTextureCoords();
    void setQuad(const engine::Quad& quad) override;

private:
    using engine::Sprite::updateTextureCoords;

    engine::Vec2 textureOffset_;
    engine::Quad savedQuad_{};
    // The quad's texture coordinates are those of `textureOffset_`: an
    // offset set again unchanged (the red line's scroll moves by whole
    // points, set every frame) rewrites nothing.
    bool offsetApplied_ = false;
    // The offset last given and the picture size it was wrapped to: an axis
    // given the same value again keeps its wrapped value (fmod is exact).
    engine::Vec2 givenOffset_;
    engine::Vec2 wrappedSize_;
    bool wrapsKnown_ = false;
};
