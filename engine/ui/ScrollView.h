#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class ScrollViewDelegate;

/// Touch priority scroll views register with: after the menus, so buttons
/// drawn over a scroll view (an open dialog) take their taps first.
constexpr int kScrollViewTouchPriority = 0;

/// A window of `viewSize` points onto a larger container node that the finger
/// drags around.
///
/// The view claims a touch that begins inside its rectangle while it and its
/// ancestors are visible; it is not swallowing. One finger drags the
/// container (within the allowed direction), two fingers zoom it between the
/// minimum and maximum scale (1 and 1 by default: no zoom). On release the
/// content coasts, slowing each frame, and bounces back inside its bounds.
/// The container's lower left corner sits at the content offset in the view's
/// space. The touch handlers are virtual, and the touch list, the last stored
/// touch point and the last scroll step are open to subclasses. Drawing is
/// clipped to the view's rectangle when the renderer supports it. Main thread
/// only.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    /// A view of that size around `container` (retained), or around a new
    /// empty node when `container` is nullptr.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    /// Moves the container's lower left corner to `offset` (view space). Out
    /// of bounds offsets are clamped unless the view bounces.
    virtual void setContentOffset(const Vec2& offset, bool animated = false);
    /// Scrolls to `offset` over `seconds`, telling the delegate every frame.
    virtual void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    /// The lowest and highest offsets that keep the content filling the view.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    virtual void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }

    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    /// The container's content size, in points.
    virtual void setContainerSize(const Size& size);
    Size getContainerSize() const;
    /// The scrolled node (owned by the view).
    Node* getContainer() const { return container_; }
    virtual void setContainer(Node* container);

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    /// True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    /// True once the dragging finger has moved.
    bool isTouchMoved() const { return touchMoved_; }
    /// Fingers the view is following, first one first (not retained by the
    /// caller; valid until they end).
    const std::vector<Touch*>& getTouches() const { return touches_; }
    /// The last finger position the view stored, in the view's space.
    const Vec2& getTouchPoint() const { return touchPoint_; }
    /// The last step the content moved by while dragging or coasting.
    const Vec2& getScrollDistance() const { return scrollDistance_; }
    /// Whether any part of `node` (a descendant of the container) shows.
    bool isNodeVisible(const Node* node) const;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    /// Called whenever the content offset changed; tells the delegate.
    virtual void onScrolled();
    /// Called whenever the zoom changed; tells the delegate.
    virtual void onZoomed();
    /// Brings the content back inside its bounds.
    void relocateContainer(bool animated);
    void deaccelerateScrolling(float dt);
    void animateScrolling(float dt);
    /// Stops coasting and any animated scroll.
    void stopCoasting();
    bool containsTouch(const Touch* touch) const;
    void removeTouch(Touch* touch);
    /// The view's rectangle in its own space.
    Rect viewRect() const { return Rect(0, 0, viewSize_.width, viewSize_.height); }

    Node* container_ = nullptr;
    ScrollViewDelegate* delegate_ = nullptr;
    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clippingToBounds_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    std::vector<Touch*> touches_;  // retained
    Vec2 touchPoint_;
    Vec2 scrollDistance_;
    float touchLength_ = 0.f;
    float minScale_ = 1.f;
    float maxScale_ = 1.f;
    // Animated scroll: from, to, seconds, elapsed.
    Vec2 animationFrom_;
    Vec2 animationTo_;
    float animationDuration_ = 0.f;
    float animationElapsed_ = 0.f;
};

}  // namespace engine
