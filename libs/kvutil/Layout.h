#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// Places one node relative to a rectangle, another node, a size or the
/// visible part of the screen. The pending position starts as the node's own
/// position; each call changes its x, its y or both (the last x-setting and the
/// last y-setting call win) and hands back this object, so that one statement
/// can chain the calls and end with `setPosition()`:
///
///     Layout(title).belowOf(logo, 10).horizontalCenterOf(Layout::visibleRect(), 0).setPosition();
///
/// Every value is read from the nodes at the moment of the call; a reference
/// rectangle or node is taken to be in the space of the node's parent. The
/// edge operations count the node's scale (and the reference node's), except
/// `alignTopWith`; the centring operations count none, except `centerOfRect`.
/// The node is not retained: use the object for one statement or block only.
/// Units are design points. Main thread.
class Layout {
public:
    explicit Layout(engine::Node* node);

    /// The pending position.
    virtual engine::Vec2 getPosition() const;
    /// Gives the node the pending position.
    void setPosition();

    /// The visible part of the screen, read from the scene director on the
    /// first call and kept for the life of the process.
    static engine::Rect visibleRect();
    /// Reads the visible part again at the next `visibleRect()`: the desktop
    /// window calls it after the player resized it.
    static void refreshVisibleRect();

    // --- y only
    Layout& alignBottomWith(const engine::Rect& rect, float margin);
    Layout& alignTopWith(const engine::Rect& rect, float margin);
    Layout& aboveOf(const engine::Rect& rect, int margin);
    Layout& belowOf(const engine::Rect& rect, float margin);
    Layout& verticalCenterOf(const engine::Rect& rect, float offset);
    Layout& alignBottomWith(const engine::Node* reference, float margin);
    Layout& alignTopWith(const engine::Node* reference, float margin);
    Layout& aboveOf(const engine::Node* reference, int margin);
    Layout& belowOf(const engine::Node* reference, float margin);
    Layout& verticalCenterOf(const engine::Node* reference, float offset);
    Layout& belowTopOf(const engine::Size& size, float margin);

    // --- x only
    Layout& alignLeftSideWith(const engine::Rect& rect, float margin);
    Layout& alignRightSideWith(const engine::Rect& rect, float margin);
    Layout& leftOf(const engine::Rect& rect, float margin);
    Layout& rightOf(const engine::Rect& rect, float margin);
    Layout& horizontalCenterOf(const engine::Rect& rect, float offset);
    Layout& alignLeftSideWith(const engine::Node* reference, float margin);
    Layout& alignRightSideWith(const engine::Node* reference, float margin);
    Layout& leftOf(const engine::Node* reference, float margin);
    Layout& rightOf(const engine::Node* reference, float margin);
    Layout& horizontalCenterOf(const engine::Node* reference, float offset);
    /// x = 0 is the left side; the size is not used.
    Layout& onLeftSideOf(const engine::Size& size, float margin);
    Layout& x(float value);

    // --- both
    Layout& centerOfRect(const engine::Rect& rect);
    /// Centre of the visible rectangle, moved by (dx, dy).
    Layout& centerInVisible(float dx, float dy);
    /// The middle of the size, without regard to the node's anchor.
    Layout& centerIn(const engine::Size& size);
    Layout& centerInParent(const engine::Node* parent);

    // --- the fit rule: nothing a player must read leaves its rectangle
    /// The largest scale, at most `scale`, at which the node's content
    /// (its aspect kept) fits inside `rect` less `margin` on every side.
    /// A node with no size keeps `scale`.
    static float fitScale(const engine::Node* node, const engine::Rect& rect, float margin, float scale = 1.f);
    /// Moves the pending position as little as needed for the node's box
    /// (its scale and anchor counted) to lie inside `rect` less `margin`; a
    /// box larger than that room is centred in it.
    Layout& keepInside(const engine::Rect& rect, float margin);
    /// Scales the node down (never up) to `fitScale`, at once, then
    /// `keepInside`: a label that would leave the rectangle fits in it.
    Layout& fitInside(const engine::Rect& rect, float margin);

private:
    engine::Node* node_;
    engine::Vec2 position_;
};
