#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

/// Draws all its sprite children (and their sprite children) in one draw
/// call. Every child must show the batch's texture; another child is
/// refused with an assertion. The capacity is a starting size: the batch
/// grows past it. Children's visibility, z-order, position, anchor,
/// rotation, scale, colour and opacity are honoured. Sprites wholly outside
/// the target or fully transparent are left out of the draw call.
class SpriteBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 29;

    /// A batch of the picture `file`. When the picture cannot be loaded the
    /// batch has no texture: it holds sprites without a texture and draws
    /// nothing.
    static SpriteBatchNode* create(const std::string& file, int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);
    ~SpriteBatchNode() override;

    virtual bool initWithFile(const std::string& file, int capacity);
    virtual bool initWithTexture(Texture2D* texture, int capacity);

    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Quads the batch holds room for now.
    size_t getCapacity() const { return quads_.capacity(); }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    /// Adds the sprite's quad in the batch's space unless it lies wholly
    /// outside `view` (the visible box in the batch's space) or is clear.
    /// `displayed`: the sprite's displayed colour and opacity.
    void appendSprite(Sprite* sprite, const AffineTransform& toBatch, const Rect& view, const Color4B& displayed);
    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::premultiplied();
    std::vector<Quad> quads_;
    std::vector<uint16_t> indices_;
    // The box of this frame's quads in the batch's space.
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

}  // namespace engine
