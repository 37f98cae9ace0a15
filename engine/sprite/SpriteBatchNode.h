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
///
/// The batch keeps each sprite's corners in its own space from frame to
/// frame, one run per child, and works a child's run out again only when
/// something under it is marked (`Node::markShapeChanged`): the coins of a
/// game rest while the camera moves the batch, and only a falling bomb's
/// corners change. Colours are read afresh every frame.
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
    // A visible node under the batch as last worked out: its corners and box
    // in the batch's space when it is a sprite of the batch's texture.
    struct Piece {
        Node* node = nullptr;
        // Index of its parent's piece in the same run; -1: the batch itself.
        int parent = -1;
        bool drawn = false;
        Vec2 bl, br, tl, tr;
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    };
    // The pieces of one child of the batch and its subtree, and the drawn
    // ones among them in drawing order (indices into the run).
    struct Run {
        Node* child = nullptr;
        size_t firstPiece = 0, pieceCount = 0;
        size_t firstOrder = 0, orderCount = 0;
    };
    /// Brings the runs up to the children: a child's run is worked out again
    /// when it is marked, all of them when the children changed.
    void keepRuns();
    /// Works out the pieces of `node`'s subtree (drawing order in `order`,
    /// indices from `base`) and clears their marks.
    void walkPieces(Node* node, const AffineTransform& parentToBatch, int parent, size_t base,
                    std::vector<Piece>& pieces, std::vector<uint32_t>& order);
    /// The displayed colour and opacity of piece `index` of the run from
    /// `base`, from its parents' down to the batch's `batchDisplayed`.
    Color4B displayedOf(size_t base, int index, const Color4B& batchDisplayed) const;
    /// Adds the piece's quad unless it lies wholly outside `view` (the
    /// visible box in the batch's space) or is clear.
    void appendPiece(size_t base, int index, const Rect& view, const Color4B& batchDisplayed);
    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::premultiplied();
    std::vector<Quad> quads_;
    std::vector<uint16_t> indices_;
    // The box of this frame's quads in the batch's space.
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    std::vector<Piece> pieces_;
    std::vector<uint32_t> order_;
    std::vector<Run> runs_;
    // One child's run worked out again, before it takes its place.
    std::vector<Piece> freshPieces_;
    std::vector<uint32_t> freshOrder_;
};

}  // namespace engine
