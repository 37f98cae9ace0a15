/*
 * Computes where a node must stand so that its edge or centre meets that of a rectangle, another
 * node or an area, plus a margin. Alignment calls write a pending position and return the layout
 * for chaining; the node itself moves only on setPosition(). The y and x groups touch one axis
 * each, so one call of each combines, and a later call on the same axis replaces the earlier
 * result. keepInside() and fitInside() correct the pending position, so they belong after the
 * alignments and before setPosition().
 */
#include "libs/kvutil/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// The formulas are written out in the order they are evaluated: single
// precision throughout, except that the centring terms with the 0.5 literal
// are computed in double and the result stored as a float.

namespace {

// Read afresh by each formula, so a size, scale or anchor changed between two chained calls counts
// from the next call on.
struct Box {
    float w, h, sx, sy, ax, ay;
};

Box boxOf(const Node* n) {
    const Size& s = n->getContentSize();
    const Vec2& a = n->getAnchorPoint();
    return {s.width, s.height, n->getScaleX(), n->getScaleY(), a.x, a.y};
}

}  // namespace

// Starts from the node's present position, so an axis that no call touches keeps its value. The
// node must not be null and must outlive the layout.
Layout::Layout(Node* node) : node_(node), position_(node->getPosition()) {}

Vec2 Layout::getPosition() const { return position_; }

void Layout::setPosition() { node_->setPosition(position_); }

namespace {
bool visibleRectRead = false;
Rect visibleRectKept;
}  // namespace

// The director is asked once and the answer kept for all layouts; after the visible area changes,
// the old rectangle is returned until refreshVisibleRect() is called.
Rect Layout::visibleRect() {
    if (!visibleRectRead) {
        engine::Director* d = engine::Director::getInstance();
        visibleRectKept = Rect(d->getVisibleOrigin(), d->getVisibleSize());
        visibleRectRead = true;
    }
    return visibleRectKept;
}

// Only marks the kept rectangle as stale; the next visibleRect() call reads the new one.
void Layout::refreshVisibleRect() { visibleRectRead = false; }

// --- y only

Layout& Layout::alignBottomWith(const Rect& r, float m) {
    Box n = boxOf(node_);
    // The position is that of the anchor point, so the scaled part below the anchor is added. With
    // rect bottom 100, height 40, scale 2, anchor 0.5 and margin 5, y is 100 + 40 + 5 = 145.
    position_.y = r.origin.y + (n.h * n.sy) * n.ay + m;
    return *this;
}

Layout& Layout::alignTopWith(const Rect& r, float m) {
    Box n = boxOf(node_);
    // The height enters unscaled here: rect top 200, height 40, anchor 0.5 and margin 10 give 200
    // - 20 - 10 = 170 at any scale.
    position_.y = (r.origin.y + r.size.height) - n.h * (1 - n.ay) - m;
    return *this;
}

Layout& Layout::aboveOf(const Rect& r, int m) {
    Box n = boxOf(node_);
    position_.y = (r.origin.y + r.size.height) + (n.h * n.sy) * n.ay + static_cast<float>(m);
    return *this;
}

Layout& Layout::belowOf(const Rect& r, float m) {
    Box n = boxOf(node_);
    position_.y = r.origin.y - (n.h * n.sy) * (1 - n.ay) - m;
    return *this;
}

Layout& Layout::verticalCenterOf(const Rect& r, float m) {
    Box n = boxOf(node_);
    // The anchor term shifts the box onto the middle: for a rect from 0 to 200 and a node of
    // height 40 with anchor 0, y is 100 - 20 = 80, and at scale 1 the node spans 80 to 120.
    position_.y = static_cast<float>(r.origin.y + r.size.height * 0.5 + n.h * (n.ay - 0.5) + m);
    return *this;
}

Layout& Layout::alignBottomWith(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Ry = ref->getPosition().y;
    // The first bracket turns the reference's anchor position into its bottom edge. Positions are
    // not converted between parents, so both nodes must share one coordinate space.
    position_.y = (Ry - (R.h * R.sy) * R.ay) + (n.h * n.sy) * n.ay + m;
    return *this;
}

Layout& Layout::alignTopWith(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Ry = ref->getPosition().y;
    position_.y = (Ry + R.h * (1 - R.ay)) - n.h * (1 - n.ay) - m;
    return *this;
}

Layout& Layout::aboveOf(const Node* ref, int m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Ry = ref->getPosition().y;
    position_.y = (Ry + (R.h * R.sy) * (1 - R.ay)) + (n.h * n.sy) * n.ay + static_cast<float>(m);
    return *this;
}

Layout& Layout::belowOf(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Ry = ref->getPosition().y;
    position_.y = (Ry - (R.h * R.sy) * R.ay) - (n.h * n.sy) * (1 - n.ay) - m;
    return *this;
}

Layout& Layout::verticalCenterOf(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Ry = ref->getPosition().y;
    position_.y = static_cast<float>(Ry + R.h * (0.5 - R.ay) + n.h * (n.ay - 0.5) + m);
    return *this;
}

Layout& Layout::belowTopOf(const Size& size, float m) {
    Box n = boxOf(node_);
    // A bare size has no origin, so the result is in the local coordinates of an area that starts
    // at 0, such as a parent's content.
    position_.y = size.height - n.h * (1 - n.ay) - m;
    return *this;
}

// --- x only

Layout& Layout::alignLeftSideWith(const Rect& r, float m) {
    Box n = boxOf(node_);
    position_.x = r.origin.x + (n.w * n.sx) * n.ax + m;
    return *this;
}

Layout& Layout::alignRightSideWith(const Rect& r, float m) {
    Box n = boxOf(node_);
    // A positive margin moves inwards, to the left here and to the right in alignLeftSideWith().
    position_.x = (r.origin.x + r.size.width) - (n.w * n.sx) * (1 - n.ax) - m;
    return *this;
}

Layout& Layout::leftOf(const Rect& r, float m) {
    Box n = boxOf(node_);
    position_.x = r.origin.x - (n.sx * n.w) * (1 - n.ax) - m;
    return *this;
}

Layout& Layout::rightOf(const Rect& r, float m) {
    Box n = boxOf(node_);
    position_.x = (r.origin.x + r.size.width) + (n.sx * n.w) * n.ax + m;
    return *this;
}

Layout& Layout::horizontalCenterOf(const Rect& r, float m) {
    Box n = boxOf(node_);
    position_.x = static_cast<float>(r.origin.x + r.size.width * 0.5 + n.w * (n.ax - 0.5) + m);
    return *this;
}

Layout& Layout::alignLeftSideWith(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Rx = ref->getPosition().x;
    position_.x = (Rx - (R.w * R.sx) * R.ax) + (n.w * n.sx) * n.ax + m;
    return *this;
}

Layout& Layout::alignRightSideWith(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Rx = ref->getPosition().x;
    position_.x = (Rx + (R.w * R.sx) * (1 - R.ax)) - (n.w * n.sx) * (1 - n.ax) - m;
    return *this;
}

Layout& Layout::leftOf(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Rx = ref->getPosition().x;
    position_.x = (Rx - (R.sx * R.w) * R.ax) - (n.sx * n.w) * (1 - n.ax) - m;
    return *this;
}

Layout& Layout::rightOf(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Rx = ref->getPosition().x;
    position_.x = (Rx + (R.sx * R.w) * (1 - R.ax)) + (n.sx * n.w) * n.ax + m;
    return *this;
}

Layout& Layout::horizontalCenterOf(const Node* ref, float m) {
    Box n = boxOf(node_), R = boxOf(ref);
    float Rx = ref->getPosition().x;
    position_.x = static_cast<float>(Rx + R.w * (0.5 - R.ax) + n.w * (n.ax - 0.5) + m);
    return *this;
}

Layout& Layout::onLeftSideOf(const Size&, float m) {
    Box n = boxOf(node_);
    // The size is not read, because the left edge of a local area is x 0 whatever its width.
    position_.x = n.w * n.ax + m;
    return *this;
}

Layout& Layout::x(float value) {
    position_.x = value;
    return *this;
}

// --- both

Layout& Layout::centerOfRect(const Rect& r) {
    Box n = boxOf(node_);
    // The anchor offset is scaled here: for a rect from 0 to 300 and width 100, scale 2, anchor 0,
    // x is 150 - 50 * 2 = 50, and the node spans 50 to 250.
    position_.x = static_cast<float>(r.origin.x + r.size.width / 2 + (n.w * (n.ax - 0.5)) * n.sx);
    position_.y = static_cast<float>(r.origin.y + r.size.height / 2 + (n.h * (n.ay - 0.5)) * n.sy);
    return *this;
}

Layout& Layout::centerInVisible(float dx, float dy) {
    Box n = boxOf(node_);
    // Asks the director each time instead of using visibleRect(), so the kept rectangle plays no
    // part.
    engine::Director* d = engine::Director::getInstance();
    Vec2 vo = d->getVisibleOrigin();
    Size vs = d->getVisibleSize();
    position_.x = static_cast<float>((vs.width / 2 + vo.x) + n.w * (n.ax - 0.5) + dx);
    position_.y = static_cast<float>((vs.height / 2 + vo.y) + n.h * (n.ay - 0.5) + dy);
    return *this;
}

Layout& Layout::centerIn(const Size& size) {
    // Puts the anchor point in the middle, whatever the node's size; the box is centred too when
    // the anchor is 0.5.
    position_ = Vec2(size.width / 2, size.height / 2);
    return *this;
}

Layout& Layout::centerInParent(const Node* parent) { return centerIn(parent->getContentSize()); }

// --- the fit rule

float Layout::fitScale(const Node* node, const Rect& r, float m, float scale) {
    const Size& s = node->getContentSize();
    float fit = scale;
    if (s.width > 0.f) fit = std::min(fit, std::max(0.f, r.size.width - 2 * m) / s.width);
    if (s.height > 0.f) fit = std::min(fit, std::max(0.f, r.size.height - 2 * m) / s.height);
    return fit;
}

Layout& Layout::keepInside(const Rect& r, float m) {
    Box n = boxOf(node_);
    auto clamp = [](float pos, float size, float scale, float anchor, float low, float high) {
        const float extent = size * std::abs(scale);
        const float minPos = low + extent * anchor, maxPos = high - extent * (1 - anchor);
        // No position fits a box larger than the range, so it is centred and overhangs equally.
        // From 10 to 310 with extent 400 and anchor 0 this gives 160 - 200 = -40, and the box
        // spans -40 to 360.
        if (minPos > maxPos) return (low + high) / 2 + extent * (anchor - 0.5f);
        // With the same range, extent 100 and anchor 0.5, positions 60 to 260 are allowed, so 20
        // becomes 60.
        return std::min(std::max(pos, minPos), maxPos);
    };
    position_.x = clamp(position_.x, n.w, n.sx, n.ax, r.origin.x + m, r.origin.x + r.size.width - m);
    position_.y = clamp(position_.y, n.h, n.sy, n.ay, r.origin.y + m, r.origin.y + r.size.height - m);
    return *this;
}

Layout& Layout::fitInside(const Rect& r, float m) {
    const float fit = fitScale(node_, r, m, std::max(std::abs(node_->getScaleX()), std::abs(node_->getScaleY())));
    // The fit starts from the larger of the two scales, so a node that already fits keeps both,
    // even if they differ. When shrinking, the node's scale changes at once, unlike the position,
    // and it must do so before keepInside(), which reads it again.
    if (std::abs(node_->getScaleX()) > fit || std::abs(node_->getScaleY()) > fit) node_->setScale(fit);
    return keepInside(r, m);
}
