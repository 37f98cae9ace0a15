/*
 * Implements the scene tree: a parent holds a reference to each child, passes lifecycle calls down
 * to it and draws it in z-order. Setters mark the cached matrix or the child order as stale, and
 * the next use rebuilds it; visit multiplies the matrices from the root down while drawing.
 * Callbacks and actions live in the director's scheduler and action manager with the node as their
 * target; they are paused while the node is off stage and removed by cleanup or destruction.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// One counter serves all parents. It grows with each insertion or reorder, so it can break ties
// between children of equal z-order.
unsigned long nextOrderOfArrival = 1;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }
}  // namespace

Node* Node::create() {
    Node* n = new Node();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

Node::Node() = default;

Node::~Node() {
    // Whatever still refers to this node goes now, so no callback or action
    // runs on a dead node.
    scheduler()->unscheduleAllForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, so its link to the parent has to
        // be cleared before the release.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

void Node::setPosition(const Vec2& position) {
    // The physics sync sets every body's node every frame, moved or not.
    if (std::memcmp(&position, &position_, sizeof position) == 0) return;
    position_ = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    // The anchor in points depends on both the anchor and the content size, so either setter
    // recomputes it: (0.5, 0.5) on 100 × 50 gives (50, 25).
    updateAnchorInPoints();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    updateAnchorInPoints();
}

void Node::updateAnchorInPoints() {
    anchorInPoints_ = Vec2(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
    transformChanged();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformChanged();
}

// Reports the x scale, also when the two axes differ.
float Node::getScale() const { return scaleX_; }

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformChanged();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformChanged();
}

void Node::setRotation(float degrees) {
    // Compares bits, not values: setting the same NaN again is no change, while 0 against -0 is
    // one and costs just a rebuild of the matrix.
    if (std::memcmp(&degrees, &rotation_, sizeof degrees) == 0) return;
    rotation_ = degrees;
    transformChanged();
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers this node's own content size; children that
    // reach beyond it do not widen it. For a turned node it is the upright box around the result.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    markShapeChanged();
}

bool Node::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->isVisible()) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

// Takes the parent's displayed value from the caller, so a walk down the tree need not climb the
// ancestors again for each node. Opacity 128 under a displayed 128 gives 128 * 128 / 255 = 64.
uint8_t Node::displayedOpacityUnder(uint8_t parentDisplayed) const {
    unsigned int value = getOpacity();
    if (parent_ && parent_->isCascadeOpacityEnabled()) value = value * parentDisplayed / 255u;
    return static_cast<uint8_t>(value);
}

Color3B Node::displayedColorUnder(const Color3B& p) const {
    Color3B c = getColor();
    if (parent_ && parent_->isCascadeColorEnabled())
        c = Color3B(static_cast<uint8_t>(c.r * p.r / 255), static_cast<uint8_t>(c.g * p.g / 255),
                    static_cast<uint8_t>(c.b * p.b / 255));
    return c;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned int value = getOpacity();
    // Climbs recursively and ends at the first parent that does not cascade, whatever lies above
    // it.
    if (parent_ && parent_->isCascadeOpacityEnabled())
        value = value * parent_->getDisplayedOpacity() / 255u;
    return static_cast<uint8_t>(value);
}

void Node::setColor(const Color3B& color) { color_ = color; }

Color3B Node::getDisplayedColor() const {
    Color3B c = getColor();
    if (parent_ && parent_->isCascadeColorEnabled()) {
        Color3B p = parent_->getDisplayedColor();
        c = Color3B(static_cast<uint8_t>(c.r * p.r / 255), static_cast<uint8_t>(c.g * p.g / 255),
                    static_cast<uint8_t>(c.b * p.b / 255));
    }
    return c;
}

// Gets both values in one climb instead of two. The climb goes on while a parent cascades either
// of them, and each level applies just the parts its parent cascades, so the result matches the
// two separate getters.
Color4B Node::getDisplayedColorAndOpacity() const {
    Color3B c = getColor();
    unsigned int o = getOpacity();
    if (parent_ && (parent_->isCascadeColorEnabled() || parent_->isCascadeOpacityEnabled())) {
        const Color4B p = parent_->getDisplayedColorAndOpacity();
        if (parent_->isCascadeColorEnabled())
            c = Color3B(static_cast<uint8_t>(c.r * p.r / 255), static_cast<uint8_t>(c.g * p.g / 255),
                        static_cast<uint8_t>(c.b * p.b / 255));
        if (parent_->isCascadeOpacityEnabled()) o = o * p.a / 255u;
    }
    return Color4B(c, static_cast<uint8_t>(o));
}

// --- tree

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

// The child keeps its own tag; the -1 merely lets a null child reach the check in the full
// version.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
    ENGINE_ASSERT(child != nullptr, "addChild of a null node");
    if (!child) return;
    ENGINE_ASSERT(child->parent_ == nullptr, "child already has a parent");
    // A child has one parent at a time and stays where it is here; to move it, remove it from the
    // old parent first.
    if (child->parent_) return;
    child->setTag(tag);
    insertChild(child, zOrder);
    // Set before the enter calls, so that the child's onEnter can already reach its parent.
    child->parent_ = this;
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->retain();
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    // The child goes to the end whatever its z-order; sorting waits until the list is next read in
    // order, so adding many children costs one sort.
    childrenDirty_ = true;
    markShapeChanged();
}

// `index` must be the child's place in children_. The child exits and cleans up while it is still
// linked to its parent, and the release comes last because it may destroy the child.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (running_) {
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
    markShapeChanged();
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Works from the back, so that erasing a child moves no others.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, in which case this node is destroyed during the
    // call; use no member after it.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child) return;
    child->zOrder_ = zOrder;
    // A fresh number puts the child behind its equals, even if the z-order stays the same: of two
    // children at 0, reordering the first to 0 draws it on top.
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
    markShapeChanged();
}

void Node::setZOrder(int zOrder) {
    if (parent_) parent_->reorderChild(this, zOrder);
    else zOrder_ = zOrder;
}

Node* Node::getChildByTag(int tag) const {
    // Searches the list as it stands, without sorting it, so with duplicate tags the match may
    // depend on whether a sort is pending.
    for (Node* child : children_)
        if (child->getTag() == tag) return child;
    return nullptr;
}

// Returns the live list, not a copy. Adding or removing a child while looping over it breaks the
// loop, which is why the lifecycle methods below copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // An insertion sort: the list is nearly sorted (a child added at the end,
    // one z-order changed), so it is fast, and it needs no buffer, unlike a
    // stable sort; a pooled item added back to its batch during play makes
    // no allocation.
    auto before = [](const Node* a, const Node* b) {
        // Lower z-order comes first, then earlier arrival: z-orders 0, 0, -1 added in that order
        // end as -1, first 0, second 0.
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    };
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* n = children_[i];
        size_t j = i;
        // Moves larger elements one place up until the slot for n is free; a list already in order
        // costs one comparison per child.
        for (; j > 0 && before(n, children_[j - 1]); --j) children_[j] = children_[j - 1];
        children_[j] = n;
    }
    childrenDirty_ = false;
}

// --- lifecycle

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their callbacks is entered by
    // addChild.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> children = getChildren();
    // The references keep the copied pointers valid if a callback removes a sibling.
    for (Node* c : children) c->retain();
    for (Node* c : children) {
        // An earlier sibling may have removed this child, or removed and added it again, in which
        // case addChild has already entered it; both cases are skipped.
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
    // Callbacks and actions made off stage start out paused, and this sets them going once the
    // children have entered.
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = getChildren();
    for (Node* c : children) c->retain();
    for (Node* c : children) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExit() {
    // The node's own callbacks and actions stop before the children leave. They are paused, not
    // removed, so a node that returns to the stage carries on with them.
    pauseSchedulerAndActions();
    running_ = false;
    std::vector<Node*> children = getChildren();
    for (Node* c : children) c->retain();
    for (Node* c : children) {
        if (c->parent_ == this && c->running_) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    // Unlike onExit this removes callbacks and actions for good, through the whole subtree and
    // whether or not the node is running. The children stay attached.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = children_;
    for (Node* c : children) c->retain();
    for (Node* c : children) {
        c->cleanup();
        c->release();
    }
}

// --- transforms

const AffineTransform& Node::nodeToParentTransform() const {
    // Kept until a setter changes what it is made of.
    if (!transformDirty_) return transform_;
    // The result is a reference to the cached matrix, which a later rebuild overwrites; copy it to
    // keep a value.
    transformDirty_ = false;
    Vec2 translate = position_;
    // Position then places the unscaled lower-left corner, while scaling still works about the
    // anchor: 100 × 50 at (10, 10) with a centred anchor and scale 2 gives translate (60, 35) and
    // tx, ty = (-40, -15).
    if (ignoreAnchor_) translate += anchorInPoints_;
    // T(position) · R(clockwise) · S · T(-anchor)
    // Most nodes never turn: no sine and cosine for them.
    float c = 1.f, s = 0.f;
    if (rotation_ != 0.f) {
        // Negated because a positive rotation is clockwise while y points up: 90 degrees gives c =
        // 0, s = -1, which turns a point on the right to below.
        float radians = -degreesToRadians(rotation_);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    AffineTransform& t = transform_;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    t.tx = translate.x - (t.a * anchorInPoints_.x + t.c * anchorInPoints_.y);
    t.ty = translate.y - (t.b * anchorInPoints_.x + t.d * anchorInPoints_.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's matrix is applied after those beneath it, so the order of the climb matters.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

// Needs a nonzero scale on the node and its ancestors, since a matrix flattened by a zero scale
// has no inverse.
AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the lower-left corner: on a 100 × 50 node with a centred
    // anchor, that corner is (-50, -25).
    return convertToNodeSpace(worldPoint) - anchorInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorInPoints_);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives (0, 0), which a caller cannot tell from a touch at the node's origin.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

// --- scheduling

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument asks for a paused start when the node is off stage; onEnter resumes it.
    // The other schedule calls and runAction do the same.
    scheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(SchedulerCallback callback, float interval, const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0.f,
                          !running_, key);
}

void Node::schedule(SchedulerCallback callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
    // Zero repeats make it fire a single time, once the delay has passed.
    scheduler()->schedule(std::move(callback), this, 0.f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// --- actions

Action* Node::runAction(Action* action) {
    ENGINE_ASSERT(action != nullptr, "runAction of a null action");
    if (!action) return nullptr;
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Hides the whole subtree, as the children are reached from here alone.
    if (!visible_) return;
    AffineTransform transform = parentTransform.after(nodeToParentTransform());
    sortChildrenIfNeeded();
    // Both loops share the index: children below zero are drawn under this node, and the second
    // loop goes on from the first child at zero or above. That split needs the sort just before
    // it.
    size_t i = 0;
    // Index loops: drawing never changes the tree, but stay safe if it does.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::clearShapeChangedBelow() {
    shapeChanged_ = false;
    // Goes through the whole subtree without stopping at a node whose flag is already clear, since
    // one below it may still be set.
    for (Node* child : children_) child->clearShapeChangedBelow();
}

}  // namespace engine
