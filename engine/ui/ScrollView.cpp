/*
 * Moves a container node behind a fixed window in answer to fingers, timers and direct calls. A
 * one-finger drag turns each move into a step and passes it to setContentOffset, which places the
 * container and reports through onScrolled. When a dragging finger lifts, the last step seeds the
 * coasting timer, and once that ends relocateContainer springs the content back with the animation
 * timer. Two fingers go to setZoomScale instead. The touch handlers choose between these paths by
 * the length of touches_ and the flags dragging_ and touchMoved_, so these must be reset together.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

namespace {
// Coasting: each frame the step keeps this share of the last one, and stops
// below this many points.
constexpr float kCoastingKeptPerFrame = 0.95f;
// A release at 10 points a frame coasts for 45 frames if no bound interferes: the step after n
// frames is 10 * 0.95^n, which first drops to 1 or less at n = 45.
constexpr float kCoastingStopDistance = 1.f;
// How far past its bounds the content may coast, as a share of the view.
constexpr float kBounceInsetShare = 0.2f;
// Seconds the content takes to spring back inside its bounds.
constexpr float kBounceDuration = 0.15f;

const char* const kCoastingKey = "ScrollView.coasting";
const char* const kAnimationKey = "ScrollView.animation";

// The lower limit is applied last, so it wins if the limits are crossed.
float clampf(float v, float lo, float hi) {
    return std::max(lo, std::min(v, hi));
}
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* view = new (std::nothrow) ScrollView();
    // Only a view that initialised is handed to the autorelease pool; a failed one is deleted
    // here, and deleting nullptr after a failed allocation does nothing.
    if (view && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollView::~ScrollView() {
    for (Touch* t : touches_) t->release();
    touches_.clear();
    releaseAndNull(container_);
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) {
        container = Node::create();
        if (!container) return false;
    }
    setContainer(container);
    setViewSize(viewSize);
    setTouchPriority(kScrollViewTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    // This overwrites any direction set earlier, so a subclass that wants another one must set it
    // after this call returns.
    direction_ = Direction::Both;
    bounceable_ = true;
    clippingToBounds_ = true;
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    assignRetained(container_, container);
    // With the anchor at the lower left corner, the container's position is the content offset
    // itself. getContentOffset and the bounds below rely on that.
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_);
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    Layer::setContentSize(size);
}

void ScrollView::setContainerSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size();
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

// A 500 point high content in a 200 point view gives -300 at zoom 1. A 100 point content gives
// +100, which lies above the maximum of 0, so code that clamps to both bounds must expect them to
// be crossed.
Vec2 ScrollView::minContainerOffset() const {
    Size content = getContainerSize();
    float zoom = getZoomScale();
    return Vec2(viewSize_.width - content.width * zoom, viewSize_.height - content.height * zoom);
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Vec2 target = offset;
    if (!bounceable_) {
        // Content smaller than the view keeps its top edge at the view's top.
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        // The lower bound is applied last and wins when the bounds are crossed: with bounds 100
        // and 0, any y ends at 100.
        target.x = std::max(std::min(target.x, hi.x), lo.x);
        target.y = std::max(std::min(target.y, hi.y), lo.y);
    }
    container_->setPosition(target);
    onScrolled();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!container_) return;
    // A running animation is dropped first, so the new one starts from wherever the content has
    // got to.
    unschedule(kAnimationKey);
    // Zero or negative durations jump straight there, which also keeps animateScrolling from
    // dividing by zero.
    if (seconds <= 0.f) {
        setContentOffset(offset, false);
        return;
    }
    animationFrom_ = container_->getPosition();
    animationTo_ = offset;
    animationDuration_ = seconds;
    animationElapsed_ = 0.f;
    schedule([this](float dt) { animateScrolling(dt); }, 0.f, kAnimationKey);
}

void ScrollView::animateScrolling(float dt) {
    animationElapsed_ += dt;
    // Capped at 1 so that a long last frame cannot overshoot. Halfway through the time, t = 0.5
    // gives eased = 0.75, three quarters of the distance.
    float t = std::min(1.f, animationElapsed_ / animationDuration_);
    // Ease out: fast start, gentle arrival.
    float eased = 1.f - (1.f - t) * (1.f - t);
    container_->setPosition(animationFrom_ + (animationTo_ - animationFrom_) * eased);
    onScrolled();
    if (t >= 1.f) unschedule(kAnimationKey);
}

void ScrollView::setZoomScale(float scale) {
    if (!container_) return;
    scale = clampf(scale, minScale_, maxScale_);
    if (scale == container_->getScale()) return;
    // Zoom about the view's centre: the content point there stays there.
    Vec2 centre(viewSize_.width * 0.5f, viewSize_.height * 0.5f);
    // The content point has to be taken before the scale changes. For a 200 by 200 view at offset
    // 0, going from zoom 1 to 2 moves the point (100, 100) to (200, 200), so the container is
    // shifted by (-100, -100) to bring it back to the centre.
    Vec2 contentPoint = container_->parentToNodeTransform().apply(centre);
    container_->setScale(scale);
    Vec2 moved = container_->nodeToParentTransform().apply(contentPoint);
    onZoomed();
    setContentOffset(container_->getPosition() + (centre - moved));
}

float ScrollView::getZoomScale() const {
    return container_ ? container_->getScale() : 1.f;
}

void ScrollView::onScrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::onZoomed() {
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

// Compares rectangles only, after carrying the node's box through world space into the view's
// space. A node that is hidden but lies inside the window still counts.
bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    Rect view = viewRect();
    AffineTransform toView = worldToNodeTransform().after(node->nodeToWorldTransform());
    const Size& s = node->getContentSize();
    return view.intersectsRect(toView.applyToRect(Rect(0, 0, s.width, s.height)));
}

void ScrollView::relocateContainer(bool animated) {
    if (!container_) return;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 current = container_->getPosition();
    Vec2 target(std::max(std::min(current.x, hi.x), lo.x),
                std::max(std::min(current.y, hi.y), lo.y));
    // An axis the finger cannot scroll is left as it is, even when it is out of bounds.
    if (direction_ == Direction::Vertical) target.x = current.x;
    if (direction_ == Direction::Horizontal) target.y = current.y;
    if (target != current) setContentOffset(target, animated);
}

// The content stays where the timers left it, which may be past its bounds.
void ScrollView::stopCoasting() {
    unschedule(kCoastingKey);
    unschedule(kAnimationKey);
}

void ScrollView::deaccelerateScrolling(float) {
    if (dragging_ || !container_) {
        unschedule(kCoastingKey);
        return;
    }
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 inset(viewSize_.width * kBounceInsetShare, viewSize_.height * kBounceInsetShare);
    if (!bounceable_) inset = Vec2();
    Vec2 current = container_->getPosition();
    Vec2 next = current + scrollDistance_;
    // In a 200 point high view with 500 points of content, y may coast from -340 to 40. At y = 30
    // a step of 20 is cut to 10, and 9.5 is kept for the next frame.
    next.x = std::max(std::min(next.x, hi.x + inset.x), lo.x - inset.x);
    next.y = std::max(std::min(next.y, hi.y + inset.y), lo.y - inset.y);
    // What the bounds took away is lost, then the rest slows down.
    scrollDistance_ = (next - current) * kCoastingKeptPerFrame;
    setContentOffset(next);
    bool atEdge = next.y <= lo.y - inset.y || next.y >= hi.y + inset.y ||
                  next.x <= lo.x - inset.x || next.x >= hi.x + inset.x;
    if (scrollDistance_.length() <= kCoastingStopDistance || atEdge) {
        // Coasting has to stop before the spring back starts, or both timers would move the
        // container.
        unschedule(kCoastingKey);
        relocateContainer(true);
    }
}

bool ScrollView::containsTouch(const Touch* touch) const {
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

void ScrollView::removeTouch(Touch* touch) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it == touches_.end()) return;
    // The entry goes before the reference does, so the list never holds a pointer to a freed
    // touch.
    touches_.erase(it);
    touch->release();
}

bool ScrollView::touchBegan(Touch* touch) {
    if (!isVisibleOnStage() || !container_) return false;
    // A third finger, or a new one once the first has dragged, is not ours.
    if (touches_.size() >= 2 || touchMoved_) return false;
    Vec2 local = convertTouchToNodeSpace(touch);
    if (!viewRect().containsPoint(local)) return false;
    if (!containsTouch(touch)) {
        touch->retain();
        touches_.push_back(touch);
    }
    if (touches_.size() == 1) {
        // The first finger catches moving content: both timers stop and the old step is cleared,
        // so a release without movement does not coast.
        touchPoint_ = local;
        touchMoved_ = false;
        dragging_ = true;
        scrollDistance_ = Vec2();
        touchLength_ = 0.f;
        stopCoasting();
    } else if (touches_.size() == 2) {
        Vec2 a = convertTouchToNodeSpace(touches_[0]);
        Vec2 b = convertTouchToNodeSpace(touches_[1]);
        // The second finger ends the drag and sets the starting distance for zooming. dragging_
        // stays false when one of the two lifts, so the finger left over moves nothing on its own.
        touchPoint_ = (a + b) * 0.5f;
        touchLength_ = a.distance(b);
        dragging_ = false;
    }
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!containsTouch(touch) || !container_) return;
    if (!isVisibleOnStage()) return;
    if (touches_.size() == 1 && dragging_) {
        Vec2 newPoint = convertTouchToNodeSpace(touches_[0]);
        Vec2 step = newPoint - touchPoint_;
        touchPoint_ = newPoint;
        // The point and the flag are updated even when the finger has left the view. Coming back
        // in then gives a small step instead of a jump, and a release outside coasts with the last
        // step made inside.
        touchMoved_ = true;
        if (!viewRect().containsPoint(newPoint)) return;
        switch (direction_) {
            case Direction::Vertical:
                step.x = 0;
                break;
            case Direction::Horizontal:
                step.y = 0;
                break;
            case Direction::None:
                step = Vec2();
                break;
            case Direction::Both:
                break;
        }
        // Kept as the starting speed for coasting if the finger lifts now.
        scrollDistance_ = step;
        setContentOffset(container_->getPosition() + step);
    } else if (touches_.size() == 2 && !dragging_) {
        Vec2 a = convertTouchToNodeSpace(touches_[0]);
        Vec2 b = convertTouchToNodeSpace(touches_[1]);
        float length = a.distance(b);
        // Fingers spreading from 100 to 110 points turn zoom 1 into 1.1, before the limits apply.
        // The test avoids dividing by zero when both fingers started on one point.
        if (touchLength_ > 0.f) setZoomScale(getZoomScale() * length / touchLength_);
        touchLength_ = length;
    }
}

void ScrollView::touchEnded(Touch* touch) {
    if (!containsTouch(touch)) return;
    // The touch always leaves the list, even from a hidden view: a stale
    // entry would turn the next single finger into a zoom.
    if (touches_.size() == 1 && touchMoved_ && isVisibleOnStage())
        schedule([this](float dt) { deaccelerateScrolling(dt); }, 0.f, kCoastingKey);
    else if (touches_.size() == 1)
        relocateContainer(true);
    // Removed only after the choice above, which needs the list to still count this finger.
    removeTouch(touch);
    if (touches_.empty()) {
        // deaccelerateScrolling gives up while dragging_ is set, so coasting depends on this being
        // cleared.
        dragging_ = false;
        touchMoved_ = false;
    }
}

// A cancelled drag does not coast; once the last finger is gone the content just returns to its
// bounds.
void ScrollView::touchCancelled(Touch* touch) {
    if (!containsTouch(touch)) return;
    removeTouch(touch);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
        relocateContainer(true);
    }
}

void ScrollView::onExit() {
    // Off stage the view is unregistered and its touches will never end.
    for (Touch* t : touches_) t->release();
    touches_.clear();
    dragging_ = false;
    // Left set, this flag would make touchBegan refuse every touch once the view is back on stage.
    touchMoved_ = false;
    stopCoasting();
    Layer::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!clippingToBounds_) {
        Layer::visit(renderer, parentTransform);
        return;
    }
    // The scissor is axis-aligned: a rotated view clips to its bounding box.
    AffineTransform toWorld = parentTransform.after(nodeToParentTransform());
    // Each push needs its pop, so no return may be added between the two.
    renderer.pushScissor(toWorld.applyToRect(viewRect()));
    Layer::visit(renderer, parentTransform);
    renderer.popScissor();
}

}  // namespace engine
