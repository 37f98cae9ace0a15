#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

/// A textured rectangle: a texture, the rectangle of it shown (points) and
/// the quad that draws it.
///
/// The quad (4 vertices with position in node points, colour and texture
/// coordinate) is laid out by `setTextureRect` and is drawn as stored, so a
/// subclass may rewrite it (`setQuad`). A texture rect larger than the
/// texture gives texture coordinates above 1, which tile when the texture
/// repeats (`TexParams::linearRepeat`). Colour and opacity tint the quad
/// (premultiplied). A sprite inside a `SpriteBatchNode` is drawn by the
/// batch. A sprite without a texture draws nothing.
class Sprite : public Node {
public:
    static Sprite* create();
    /// A sprite showing the whole picture. A picture that cannot be loaded
    /// gives a sprite that draws nothing, sized from `DesignSizes`.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A sprite of the named frame of a loaded atlas; an unknown frame gives
    /// a sprite that draws nothing, sized from `DesignSizes`.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;
    Sprite* asSprite() override { return this; }

    /// Plain initialisation: no texture, empty rect.
    bool init() override;
    /// A missing or damaged picture (logged once by the texture cache)
    /// leaves the sprite without a texture; it still succeeds.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    /// Runs `Node::init`, then the virtual `setTexture` and `setTextureRect`.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    /// Shows the whole picture `file` (its sheet piece when it is packed),
    /// as `create(file)` would; false (nothing changed) when it cannot be
    /// loaded.
    bool setPicture(const std::string& file);

    /// Swaps the picture (retained); the rect stays as it is.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    /// Shows `rect` (points) of the texture; the content size becomes `rect`'s size.
    void setTextureRect(const Rect& rect);
    /// `rotated`: the piece is stored a quarter turn clockwise in the texture.
    /// `untrimmedSize` becomes the content size; the piece is centred in it
    /// (shifted by the frame offset, when shown from a frame).
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    /// Shows a frame: its texture, rect, rotation and offset.
    virtual void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;

    /// The quad as drawn; writable.
    const Quad& getQuad() const { return quad_; }
    virtual void setQuad(const Quad& quad) {
        quad_ = quad;
        quadMoved();
    }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    virtual void setFlipX(bool flip);
    virtual void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// The batch that draws this sprite, or nullptr (set by the batch).
    SpriteBatchNode* getBatchNode() const { return batchNode_; }
    void setBatchNode(SpriteBatchNode* batch) { batchNode_ = batch; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// Brings the quad's colours up to the displayed colour and opacity
    /// (a cascading parent may have changed them); the batch calls it too.
    void updateColorIfNeeded();
    /// The same, given the displayed colour and opacity.
    void updateColorIfNeeded(const Color4B& displayed);

protected:
    /// The quad's corners were written: their box is measured again.
    void quadMoved() {
        localBoxKept_ = drawnBoxKept_ = false;
        markShapeChanged();
    }
    /// Writes the quad's colours from the displayed colour and opacity.
    virtual void updateColor();
    /// Writes the quad's texture coordinates from the rect.
    void updateTextureCoords(const Rect& rect);

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    Vec2 offsetPosition_;
    Quad quad_{};
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
    SpriteBatchNode* batchNode_ = nullptr;
    Color4B appliedColor_{0, 0, 0, 0};
    bool colorApplied_ = false;
    // The corners' box in the node's space, and its world box under the
    // transform last drawn with, as the renderer would measure them: a
    // sprite drawn again where it was (the HUD) measures nothing.
    bool localBoxKept_ = false;
    float localMinX_ = 0, localMinY_ = 0, localMaxX_ = 0, localMaxY_ = 0;
    bool drawnBoxKept_ = false;
    AffineTransform drawnTransform_;
    Rect drawnBox_;
};

}  // namespace engine
