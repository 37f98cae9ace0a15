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
    for (Node* child : children_)
        if (auto* s = child->asSprite()) s->setBatchNode(nullptr);
    releaseAndNull(texture_);
}

bool SpriteBatchNode::initWithFile(const std::string& file, int capacity) {
    // A picture that cannot be loaded (logged by the cache) gives a batch
    // that holds its sprites and draws nothing.
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture) return initWithTexture(texture, capacity);
    return Node::init();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!texture || !Node::init()) return false;
    assignRetained(texture_, texture);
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
    if (sprite->getParent()) return Node::addChild(child, zOrder, tag);  // refused (and reported) there
    Node::addChild(child, zOrder, tag);
    sprite->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    if (auto* s = child->asSprite()) s->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : children_)
        if (auto* s = child->asSprite()) s->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::appendSprite(Sprite* sprite, const AffineTransform& toBatch, const Rect& view,
                                   const Color4B& displayed) {
    const Quad& source = sprite->getQuad();
    Vec2 bl = toBatch.apply(source.bl.position), br = toBatch.apply(source.br.position);
    Vec2 tl = toBatch.apply(source.tl.position), tr = toBatch.apply(source.tr.position);
    float x0 = std::min(std::min(bl.x, br.x), std::min(tl.x, tr.x));
    float x1 = std::max(std::max(bl.x, br.x), std::max(tl.x, tr.x));
    float y0 = std::min(std::min(bl.y, br.y), std::min(tl.y, tr.y));
    float y1 = std::max(std::max(bl.y, br.y), std::max(tl.y, tr.y));
    if (x1 < view.getMinX() || x0 > view.getMaxX() || y1 < view.getMinY() || y0 > view.getMaxY()) return;
    if (displayed.a == 0 && blendHidesClear(blend_)) return;
    sprite->updateColorIfNeeded(displayed);
    if (quads_.empty()) {
        minX_ = x0, maxX_ = x1, minY_ = y0, maxY_ = y1;
    } else {
        minX_ = std::min(minX_, x0), maxX_ = std::max(maxX_, x1);
        minY_ = std::min(minY_, y0), maxY_ = std::max(maxY_, y1);
    }
    quads_.push_back(sprite->getQuad());
    Quad& q = quads_.back();
    q.bl.position = bl;
    q.br.position = br;
    q.tl.position = tl;
    q.tr.position = tr;
}

namespace {
// Walks a node's subtree in drawing order (children below zero first),
// handing each node its transform to the batch and its displayed colour and
// opacity (worked out from its parent's on the way down).
template <class F>
void walk(Node* node, const AffineTransform& parentToBatch, const Color4B& parentDisplayed, F&& emit) {
    if (!node->isVisible()) return;
    AffineTransform toBatch = parentToBatch.after(node->nodeToParentTransform());
    const Color4B displayed(node->displayedColorUnder(Color3B(parentDisplayed.r, parentDisplayed.g, parentDisplayed.b)),
                            node->displayedOpacityUnder(parentDisplayed.a));
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) walk(children[i], toBatch, displayed, emit);
    emit(node, toBatch, displayed);
    for (; i < children.size(); ++i) walk(children[i], toBatch, displayed, emit);
}
}  // namespace

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_ || !texture_) return;
    AffineTransform transform = parentTransform.after(nodeToParentTransform());
    quads_.clear();
    // The visible part of the target in the batch's space; a batch squashed
    // flat shows nothing.
    if (transform.determinant() == 0.f) return;
    const Size& target = renderer.getDesignSize();
    float vx0 = 0.f, vy0 = 0.f, vx1 = target.width, vy1 = target.height;
    transformBox(transform.inverted(), vx0, vy0, vx1, vy1);
    // Rounding must never cut a visible sprite: a point's worth of slack.
    const Rect view(vx0 - 1.f, vy0 - 1.f, vx1 - vx0 + 2.f, vy1 - vy0 + 2.f);
    const Color4B displayed(getDisplayedColor(), getDisplayedOpacity());
    for (Node* child : getChildren()) {
        walk(child, AffineTransform::identity(), displayed,
             [&](Node* node, const AffineTransform& toBatch, const Color4B& nodeDisplayed) {
                 Sprite* sprite = node->asSprite();
                 if (sprite && sprite->getTexture() == texture_) appendSprite(sprite, toBatch, view, nodeDisplayed);
             });
    }
    if (quads_.empty()) return;
    float bx0 = minX_, by0 = minY_, bx1 = maxX_, by1 = maxY_;
    transformBox(transform, bx0, by0, bx1, by1);
    const float margin = 0.01f;
    const Rect worldBox(bx0 - margin, by0 - margin, bx1 - bx0 + 2 * margin, by1 - by0 + 2 * margin);

    size_t needed = std::min(quads_.size(), kMaxQuadsPerDraw) * 6;
    for (size_t q = indices_.size() / 6; indices_.size() < needed; ++q) {
        auto base = uint16_t(q * 4);  // bl, br, tl, tr
        uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                            uint16_t(base + 1), uint16_t(base + 3), uint16_t(base + 2)};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    for (size_t start = 0; start < quads_.size(); start += kMaxQuadsPerDraw) {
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
