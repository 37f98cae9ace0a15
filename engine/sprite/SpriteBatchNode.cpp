/*
 * Gathers the quads of a whole subtree of sprites into one array and draws them with shared
 * indices and one texture. Each frame `visit` works out which part of the batch is visible, has
 * `keepRuns` refresh the stored corners of marked children, lets `appendPiece` copy the visible
 * quads, and then issues the draw commands. Stored pieces live in `pieces_`, and `order_` lists
 * the drawn ones; both are cut into one run per direct child. Indices inside a run count from the
 * run's start, so a run can be worked out separately and copied into place.
 */
#include "engine/sprite/SpriteBatchNode.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/Sprite.h"

namespace engine {

namespace {
// 16-bit indices address 65536 vertices: 16384 quads per draw call.
constexpr size_t kMaxQuadsPerDraw = 16384;
}  // namespace

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, int capacity) {
    SpriteBatchNode* b = new SpriteBatchNode();
    if (b->initWithFile(file, capacity)) {
        b->autorelease();
        return b;
    }
    // A failed init leaves a batch nobody else holds, so it is deleted here instead of being
    // autoreleased.
    delete b;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    SpriteBatchNode* b = new SpriteBatchNode();
    if (b->initWithTexture(texture, capacity)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode() {
    // Sprites may outlive the batch when someone else retains them; without this they would keep a
    // dangling pointer and `Sprite::draw` would go on skipping them.
    for (Node* child : children_)
        if (auto* s = child->asSprite()) s->setBatchNode(nullptr);
    releaseAndNull(texture_);
}

bool SpriteBatchNode::initWithFile(const std::string& file, int capacity) {
    // A picture that cannot be loaded (logged by the cache) gives a batch
    // that holds its sprites and draws nothing.
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture) return initWithTexture(texture, capacity);
    // `texture_` stays null, which makes `visit` return at once and lets `addChild` accept only
    // sprites without a texture.
    return Node::init();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!texture || !Node::init()) return false;
    assignRetained(texture_, texture);
    // Clamped to one because a negative capacity converted to `size_t` would ask for an enormous
    // reservation.
    quads_.reserve(size_t(std::max(capacity, 1)));
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    Sprite* sprite = child ? child->asSprite() : nullptr;
    ENGINE_ASSERT(sprite != nullptr, "a sprite batch holds sprites only");
    if (!sprite) return;
    // A sprite without a texture (its picture could not be loaded) is held
    // and draws nothing, so whoever keeps it keeps a live node.
    bool fits = sprite->getTexture() == texture_ || !sprite->getTexture();
    ENGINE_ASSERT(fits, "a sprite batch holds sprites of its texture only");
    if (!fits) return;
    // Leaves before `setBatchNode`, so a sprite that belongs to another parent keeps its present
    // batch pointer.
    if (sprite->getParent()) return Node::addChild(child, zOrder, tag);  // refused (and reported) there
    Node::addChild(child, zOrder, tag);
    sprite->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    // Cleared before the base call, which may drop the last reference to the child. Children of
    // other parents were turned away above, so their batch pointer is not touched.
    if (auto* s = child->asSprite()) s->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Done while `children_` still lists them; after the base call there would be nothing left to
    // walk.
    for (Node* child : children_)
        if (auto* s = child->asSprite()) s->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::walkPieces(Node* node, const AffineTransform& parentToBatch, int parent, size_t base,
                                 std::vector<Piece>& pieces, std::vector<uint32_t>& order) {
    if (!node->isVisible()) {
        // A hidden node gives no piece for itself or anything below it, so showing or hiding one
        // changes the length of its run.
        node->clearShapeChangedBelow();
        return;
    }
    node->clearShapeChanged();
    // The node's own transform applies first, then the parent's chain up to the batch. The batch's
    // own transform is left out, so moving the batch leaves the stored corners valid.
    const AffineTransform toBatch = parentToBatch.after(node->nodeToParentTransform());
    // Counted from `base`: the third piece of a run starting at 10 is 12 - 10 = 2, and 2 - 0 = 2
    // when the run is worked out in the fresh vectors. Parents are added before their children, so
    // a parent's index is always the smaller one.
    const int self = int(pieces.size() - base);
    Piece& piece = pieces.emplace_back();
    piece.node = node;
    piece.parent = parent;
    Sprite* sprite = node->asSprite();
    // `addChild` checks only direct children, so deeper nodes are tested here. One that is no
    // sprite, or shows another texture, still gets a piece because its children need it for their
    // colours.
    piece.drawn = sprite && sprite->getTexture() == texture_;
    if (piece.drawn) {
        const Quad& source = sprite->getQuad();
        piece.bl = toBatch.apply(source.bl.position), piece.br = toBatch.apply(source.br.position);
        piece.tl = toBatch.apply(source.tl.position), piece.tr = toBatch.apply(source.tr.position);
        // After a rotation or a mirroring any corner can be the outermost, so all four are
        // compared.
        piece.x0 = std::min(std::min(piece.bl.x, piece.br.x), std::min(piece.tl.x, piece.tr.x));
        piece.x1 = std::max(std::max(piece.bl.x, piece.br.x), std::max(piece.tl.x, piece.tr.x));
        piece.y0 = std::min(std::min(piece.bl.y, piece.br.y), std::min(piece.tl.y, piece.tr.y));
        piece.y1 = std::max(std::max(piece.bl.y, piece.br.y), std::max(piece.tl.y, piece.tr.y));
    }
    const bool drawn = piece.drawn;  // `piece` moves as the children are added
    // Drawing order: children below zero, the node, the others.
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z-order, as it stops at the first one not below zero.
    // Children at -2, -1, 0 and 3 give the order -2, -1, the node, 0, 3.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        walkPieces(children[i], toBatch, self, base, pieces, order);
    if (drawn) order.push_back(uint32_t(self));
    for (; i < children.size(); ++i) walkPieces(children[i], toBatch, self, base, pieces, order);
}

void SpriteBatchNode::keepRuns() {
    // Unmarked: nothing below changed since the runs were worked out.
    if (!isShapeChanged()) return;
    const auto& children = getChildren();
    // The same children in the same order are required; a swap or a replacement that leaves the
    // count alone is caught by comparing pointers.
    bool sameChildren = children.size() == runs_.size();
    for (size_t k = 0; sameChildren && k < children.size(); ++k) sameChildren = children[k] == runs_[k].child;
    if (sameChildren) {
        for (Run& run : runs_) {
            if (!run.child->isShapeChanged()) continue;
            freshPieces_.clear();
            freshOrder_.clear();
            walkPieces(run.child, AffineTransform::identity(), -1, 0, freshPieces_, freshOrder_);
            // Overwriting in place works only at equal lengths. With runs of 3 and 2 pieces the
            // second starts at 3; if the first grew to 4, every later start would be wrong. The
            // rebuild below ignores marks, so those already cleared by this walk do not matter.
            if (freshPieces_.size() != run.pieceCount || freshOrder_.size() != run.orderCount) {
                sameChildren = false;  // a run changed its length: all of them again
                break;
            }
            std::copy(freshPieces_.begin(), freshPieces_.end(), pieces_.begin() + std::ptrdiff_t(run.firstPiece));
            std::copy(freshOrder_.begin(), freshOrder_.end(), order_.begin() + std::ptrdiff_t(run.firstOrder));
        }
    }
    if (!sameChildren) {
        pieces_.clear();
        order_.clear();
        runs_.clear();
        for (Node* child : children) {
            Run run;
            run.child = child;
            run.firstPiece = pieces_.size();
            run.firstOrder = order_.size();
            walkPieces(child, AffineTransform::identity(), -1, run.firstPiece, pieces_, order_);
            run.pieceCount = pieces_.size() - run.firstPiece;
            run.orderCount = order_.size() - run.firstOrder;
            runs_.push_back(run);
        }
    }
    // Cleared last, so the next frame can return at the top unless something is marked again.
    clearShapeChanged();
}

Color4B SpriteBatchNode::displayedOf(size_t base, int index, const Color4B& batchDisplayed) const {
    const Piece& piece = pieces_[base + size_t(index)];
    // Climbs through the parent pieces until -1, then applies each node's own colour and opacity
    // on the way back down, so a faded parent dims its descendants without any of them being
    // marked.
    const Color4B parent = piece.parent < 0 ? batchDisplayed : displayedOf(base, piece.parent, batchDisplayed);
    return Color4B(piece.node->displayedColorUnder(Color3B(parent.r, parent.g, parent.b)),
                   piece.node->displayedOpacityUnder(parent.a));
}

void SpriteBatchNode::appendPiece(size_t base, int index, const Rect& view, const Color4B& batchDisplayed) {
    const Piece& piece = pieces_[base + size_t(index)];
    // Strict comparisons: a piece that just touches the edge of the view is kept.
    if (piece.x1 < view.getMinX() || piece.x0 > view.getMaxX() || piece.y1 < view.getMinY() ||
        piece.y0 > view.getMaxY())
        return;
    const Color4B displayed = displayedOf(base, index, batchDisplayed);
    // Zero opacity alone is not enough to skip a piece; the batch's blend must also make a clear
    // quad invisible.
    if (displayed.a == 0 && blendHidesClear(blend_)) return;
    // The cast holds because `order_` lists only pieces marked `drawn`, and those came from
    // `asSprite`.
    auto* sprite = static_cast<Sprite*>(piece.node);
    sprite->updateColorIfNeeded(displayed);
    // The first quad accepted starts the box afresh, so nothing remains of the previous frame's.
    if (quads_.empty()) {
        minX_ = piece.x0, maxX_ = piece.x1, minY_ = piece.y0, maxY_ = piece.y1;
    } else {
        minX_ = std::min(minX_, piece.x0), maxX_ = std::max(maxX_, piece.x1);
        minY_ = std::min(minY_, piece.y0), maxY_ = std::max(maxY_, piece.y1);
    }
    // The copy supplies colours and texture coordinates; its corners are in the sprite's own space
    // and are replaced by the stored ones in batch space.
    quads_.push_back(sprite->getQuad());
    Quad& q = quads_.back();
    q.bl.position = piece.bl;
    q.br.position = piece.br;
    q.tl.position = piece.tl;
    q.tr.position = piece.tr;
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_ || !texture_) return;
    AffineTransform transform = parentTransform.after(nodeToParentTransform());
    quads_.clear();
    // The visible part of the target in the batch's space; a batch squashed
    // flat shows nothing.
    if (transform.determinant() == 0.f) return;
    const Size& target = renderer.getDesignSize();
    float vx0 = 0.f, vy0 = 0.f, vx1 = target.width, vy1 = target.height;
    // With the batch at scale 2 and moved by (-100, 0), a 480x320 target covers x 50 to 290 and y
    // 0 to 160 here, and the slack below makes that 49 to 291 and -1 to 161. Under a rotation this
    // is the box around the visible area, so it may keep a hidden sprite but does not drop a
    // visible one.
    transformBox(transform.inverted(), vx0, vy0, vx1, vy1);
    // Rounding must never cut a visible sprite: a point's worth of slack.
    const Rect view(vx0 - 1.f, vy0 - 1.f, vx1 - vx0 + 2.f, vy1 - vy0 + 2.f);
    const Color4B displayed = getDisplayedColorAndOpacity();
    keepRuns();
    for (const Run& run : runs_)
        for (size_t k = 0; k < run.orderCount; ++k)
            appendPiece(run.firstPiece, int(order_[run.firstOrder + k]), view, displayed);
    if (quads_.empty()) return;
    // Read only after the empty check, since without a quad these members still hold an earlier
    // frame's box. The result covers the whole batch and is shared by each of its draw commands.
    float bx0 = minX_, by0 = minY_, bx1 = maxX_, by1 = maxY_;
    transformBox(transform, bx0, by0, bx1, by1);
    const float margin = 0.01f;
    const Rect worldBox(bx0 - margin, by0 - margin, bx1 - bx0 + 2 * margin, by1 - by0 + 2 * margin);

    // The index list only grows, and one draw's worth is enough because each command counts
    // vertices from its own first quad. The highest index is 16383 * 4 + 3 = 65535, the last that
    // fits 16 bits.
    size_t needed = std::min(quads_.size(), kMaxQuadsPerDraw) * 6;
    for (size_t q = indices_.size() / 6; indices_.size() < needed; ++q) {
        auto base = uint16_t(q * 4);  // bl, br, tl, tr
        // Two triangles with the same winding; quad 1 gives 4, 5, 6 and 5, 7, 6.
        uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                            uint16_t(base + 1), uint16_t(base + 3), uint16_t(base + 2)};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    for (size_t start = 0; start < quads_.size(); start += kMaxQuadsPerDraw) {
        // 20000 quads go out as 16384 and then 3616.
        size_t n = std::min(kMaxQuadsPerDraw, quads_.size() - start);
        DrawCommand cmd = DrawCommand::fromVertices(&quads_[start].bl, int(n * 4), Primitive::Triangles, transform);
        cmd.indices = indices_.data();
        cmd.count = int(n * 6);
        cmd.indexedVertices = int(n * 4);
        cmd.texture = texture_;
        cmd.blend = blend_;
        cmd.worldBounds = &worldBox;
        renderer.draw(cmd);
    }
}

}  // namespace engine
