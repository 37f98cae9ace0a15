// Placing nodes relative to rectangles, nodes and the visible screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "libs/kvutil/Layout.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// A node of the given size, anchor, scale and position, released at the end.
struct NodeSpec {
    // Size before scaling; the extent on screen is this times scale.
    Size size;
    Vec2 anchor;
    Vec2 scale;
    Vec2 position;
};

// A new node starts with one reference and the RefPtr adds its own. Releasing the first leaves the
// pointer as sole owner, so the node goes when the last RefPtr does.
engine::RefPtr<Node> makeNode(const NodeSpec& s) {
    Node* n = new Node();
    n->setContentSize(s.size);
    n->setAnchorPoint(s.anchor);
    n->setScale(s.scale.x, s.scale.y);
    n->setPosition(s.position);
    engine::RefPtr<Node> p(n);
    n->release();
    return p;
}

// One placement rule with the position it must give. Every case gets the reference node, and those
// that work on a rectangle or size ignore it.
struct LayoutCase {
    std::string name;
    NodeSpec node;
    std::function<void(Layout&, const Node* reference)> place;
    Vec2 expected;
};

// The reference node R: 40 × 60 at (100, 200), anchor (0.5, 0.5), scale 2 × 3.
const NodeSpec kReference{{40, 60}, {0.5f, 0.5f}, {2, 3}, {100, 200}};
// Its edges, used in the expected values below, are 10 and 310 across, 20 and 420 up.
const Rect kRect(10, 20, 300, 400);

// Lets the test framework print the case's name on a failure instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

class LayoutFormulas : public ::testing::TestWithParam<LayoutCase> {};

// Layout works out a position and holds it; the node itself moves when setPosition() is called.
// The test therefore checks the computed position first and then that the node has taken it over.
TEST_P(LayoutFormulas, PlacesTheNode) {
    const LayoutCase& c = GetParam();
    auto node = makeNode(c.node);
    auto reference = makeNode(kReference);
    Layout layout(node.get());
    c.place(layout, reference.get());
    EXPECT_FLOAT_EQ(layout.getPosition().x, c.expected.x);
    EXPECT_FLOAT_EQ(layout.getPosition().y, c.expected.y);
    layout.setPosition();
    EXPECT_EQ(node->getPosition(), layout.getPosition());
}

// N: 20 × 10, anchor (0.25, 0.75), scale 2 × 4, at (7, 9). Expected values are
// worked out by hand from the placement rules.
const NodeSpec kN{{20, 10}, {0.25f, 0.75f}, {2, 4}, {7, 9}};

// N is 40 × 40 when scaled. Its anchor leaves 10 to the left and 30 to the right, 30 below and 10
// above, and y grows upwards. So aboveOf gives 420 + 30 + 3 = 453 and leftOf gives 10 - 30 - 5 =
// -25. Rules named IgnoresScale use the plain 20 × 10: alignTopWith gives 420 - 2.5 - 5 = 412.5. R
// reaches from 60 to 140 across and from 110 to 290 up. centerInParent takes half of R's unscaled
// size and ignores where R stands, as a child's position is relative to its parent.
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutFormulas,
    ::testing::Values(
        // Rectangle, y: h × sy = 40.
        LayoutCase{"alignBottomWithRect", kN, [](Layout& l, const Node*) { l.alignBottomWith(kRect, 5); },
                   {7, 20 + 40 * 0.75f + 5}},
        LayoutCase{"alignTopWithRectIgnoresScale", kN, [](Layout& l, const Node*) { l.alignTopWith(kRect, 5); },
                   {7, 420 - 10 * 0.25f - 5}},
        LayoutCase{"aboveOfRect", kN, [](Layout& l, const Node*) { l.aboveOf(kRect, 3); }, {7, 420 + 30 + 3}},
        LayoutCase{"belowOfRect", kN, [](Layout& l, const Node*) { l.belowOf(kRect, 5); }, {7, 20 - 10 - 5}},
        LayoutCase{"verticalCenterOfRectIgnoresScale", kN,
                   [](Layout& l, const Node*) { l.verticalCenterOf(kRect, 5); }, {7, 20 + 200 + 2.5f + 5}},
        LayoutCase{"belowTopOfSize", kN, [](Layout& l, const Node*) { l.belowTopOf(Size(50, 100), 5); },
                   {7, 100 - 2.5f - 5}},
        // Rectangle, x: w × sx = 40.
        LayoutCase{"alignLeftSideWithRect", kN, [](Layout& l, const Node*) { l.alignLeftSideWith(kRect, 5); },
                   {10 + 10 + 5, 9}},
        LayoutCase{"alignRightSideWithRect", kN, [](Layout& l, const Node*) { l.alignRightSideWith(kRect, 5); },
                   {310 - 30 - 5, 9}},
        LayoutCase{"leftOfRect", kN, [](Layout& l, const Node*) { l.leftOf(kRect, 5); }, {10 - 30 - 5, 9}},
        LayoutCase{"rightOfRect", kN, [](Layout& l, const Node*) { l.rightOf(kRect, 5); }, {310 + 10 + 5, 9}},
        LayoutCase{"horizontalCenterOfRectIgnoresScale", kN,
                   [](Layout& l, const Node*) { l.horizontalCenterOf(kRect, 5); }, {10 + 150 - 5 + 5, 9}},
        LayoutCase{"onLeftSideOfIgnoresSize", kN, [](Layout& l, const Node*) { l.onLeftSideOf(Size(999, 1), 5); },
                   {5 + 5, 9}},
        LayoutCase{"x", kN, [](Layout& l, const Node*) { l.x(-3.5f); }, {-3.5f, 9}},
        // Reference node R: scaled extents 80 × 180; unscaled 40 × 60.
        LayoutCase{"alignBottomWithNode", kN, [](Layout& l, const Node* r) { l.alignBottomWith(r, 5); },
                   {7, (200 - 90) + 30 + 5}},
        LayoutCase{"alignTopWithNodeIgnoresScales", kN, [](Layout& l, const Node* r) { l.alignTopWith(r, 5); },
                   {7, (200 + 30) - 2.5f - 5}},
        LayoutCase{"aboveOfNode", kN, [](Layout& l, const Node* r) { l.aboveOf(r, 5); }, {7, (200 + 90) + 30 + 5}},
        LayoutCase{"belowOfNode", kN, [](Layout& l, const Node* r) { l.belowOf(r, 5); }, {7, (200 - 90) - 10 - 5}},
        LayoutCase{"verticalCenterOfNode", kN, [](Layout& l, const Node* r) { l.verticalCenterOf(r, 5); },
                   {7, 200 + 0 + 2.5f + 5}},
        LayoutCase{"alignLeftSideWithNode", kN, [](Layout& l, const Node* r) { l.alignLeftSideWith(r, 5); },
                   {(100 - 40) + 10 + 5, 9}},
        LayoutCase{"alignRightSideWithNode", kN, [](Layout& l, const Node* r) { l.alignRightSideWith(r, 5); },
                   {(100 + 40) - 30 - 5, 9}},
        LayoutCase{"leftOfNode", kN, [](Layout& l, const Node* r) { l.leftOf(r, 5); }, {(100 - 40) - 30 - 5, 9}},
        LayoutCase{"rightOfNode", kN, [](Layout& l, const Node* r) { l.rightOf(r, 5); }, {(100 + 40) + 10 + 5, 9}},
        LayoutCase{"horizontalCenterOfNode", kN, [](Layout& l, const Node* r) { l.horizontalCenterOf(r, 5); },
                   {100 + 0 - 5 + 5, 9}},
        // Both coordinates.
        LayoutCase{"centerOfRectCountsOwnScale", kN, [](Layout& l, const Node*) { l.centerOfRect(kRect); },
                   {10 + 150 + (20 * -0.25f) * 2, 20 + 200 + (10 * 0.25f) * 4}},
        LayoutCase{"centerInIgnoresAnchor", kN, [](Layout& l, const Node*) { l.centerIn(Size(50, 30)); }, {25, 15}},
        LayoutCase{"centerInParent", kN, [](Layout& l, const Node* r) { l.centerInParent(r); }, {20, 30}},
        LayoutCase{"lastCallOnEachAxisWins", kN,
                   [](Layout& l, const Node* r) { l.belowOf(r, 0).x(1).alignBottomWith(kRect, 0).rightOf(kRect, 0); },
                   {310 + 10, 20 + 30}},
        LayoutCase{"noCallLeavesTheNodeWhereItWas", kN, [](Layout&, const Node*) {}, {7, 9}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The logo's lower edge is at 200 - 20 = 180. With a gap of 10 the title's top is at 170, and half
// its height below that gives 160. The x of 33 is untouched, since no call set it.
TEST(LayoutExamples, BelowOfANodeKeepsX) {
    auto logo = makeNode({{10, 40}, {0.5f, 0.5f}, {1, 1}, {100, 200}});
    auto title = makeNode({{10, 20}, {0.5f, 0.5f}, {1, 1}, {33, 0}});
    Layout(title.get()).belowOf(logo.get(), 10).setPosition();
    EXPECT_EQ(title->getPosition(), Vec2(33, 160));
}

// With the anchor at the left edge, the position is the left edge itself. The scaled width is 20 ×
// 1.5 = 30, so aligning to the right side gives 310 - 30 = 280.
TEST(LayoutExamples, AnchorAtOriginAlignsToEdges) {
    auto n = makeNode({{20, 20}, {0, 0}, {1.5f, 1}, {0, 0}});
    EXPECT_FLOAT_EQ(Layout(n.get()).alignLeftSideWith(kRect, 0).getPosition().x, 10);
    EXPECT_FLOAT_EQ(Layout(n.get()).alignRightSideWith(kRect, 0).getPosition().x, 310 - 30);
}

// alignTopWith() leaves the scale out. With anchor 1 there is nothing above the anchor and the top
// meets 420. With 0.5 it allows for 10 instead of 20, so y is 410 and the real top ends at 430.
TEST(LayoutExamples, ScaledNodeKeepsTopAtTheRectTopOnlyWithAnchorOne) {
    for (float ay : {1.f, 0.5f}) {
        auto n = makeNode({{20, 20}, {0.5f, ay}, {2, 2}, {0, 0}});
        float y = Layout(n.get()).alignTopWith(kRect, 0).getPosition().y;
        // The node's real top edge: its position plus the scaled height that lies above the
        // anchor.
        float top = y + 20 * 2 * (1 - ay);
        if (ay == 1.f)
            EXPECT_FLOAT_EQ(top, kRect.getMaxY());
        else
            EXPECT_NE(top, kRect.getMaxY());
    }
}

// The centring terms with 0.5 are summed in double: a big origin plus a small
// half-size keeps digits that single precision would round away.
TEST(LayoutPrecision, CentringSumsInDouble) {
    auto n = makeNode({{3, 3}, {0.1f, 0.1f}, {1, 1}, {0, 0}});
    // 16777216 is 2 to the power of 24. Floats above it are two apart, so fractions such as the
    // half-size of 1.5 cannot be held there.
    Rect r(16777216.f, 16777216.f, 3, 3);
    Vec2 p = Layout(n.get()).horizontalCenterOf(r, 0.5f).verticalCenterOf(r, 0.5f).getPosition();
    // Comes to about 16777216.8 in double and is rounded to float once, at the end. The anchor
    // stays the float 0.1f, as in the node, so that both sides start from the same value.
    float expected = static_cast<float>(16777216.0 + 1.5 + 3.0 * (0.1f - 0.5) + 0.5);
    EXPECT_EQ(p.x, expected);
    EXPECT_EQ(p.y, expected);
}

// The rectangle is fixed by the first request in the program. The frame and design sizes must be
// set before it, and a test that asked earlier under another size would make this one fail.
TEST(LayoutVisible, CentreOfTheVisibleRectangleAndItIsKeptForever) {
    engine::Director* d = engine::Director::getInstance();
    d->setFrameSize(320, 480);
    d->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
    Rect first = Layout::visibleRect();
    EXPECT_EQ(first, Rect(0, 0, 320, 480));

    auto n = makeNode({{20, 10}, {0.5f, 0.5f}, {3, 3}, {0, 0}});
    // The centre is (160, 240) and the offsets give (164, 234). The scale of 3 does not matter,
    // because the anchor is the node's own centre.
    EXPECT_EQ(Layout(n.get()).centerInVisible(4, -6).getPosition(), Vec2(164, 234));

    // A wider frame crops the design: the director's visible area changes, the
    // rectangle handed out does not.
    d->setFrameSize(640, 480);
    EXPECT_NE(d->getVisibleSize(), first.size);
    EXPECT_EQ(Layout::visibleRect(), first);
    // The director is shared, so the frame size is put back for the tests that follow.
    d->setFrameSize(320, 480);
}

}  // namespace

namespace {

// The fit rule: a text too long for its rectangle shrinks (never grows) and
// is moved back inside it.
TEST(LayoutFitRule, ALongLabelShrinksAndStaysInside) {
    // 400 wide, centred anchor, placed past the right side of a 320-wide screen.
    auto label = makeNode({Size(400, 40), Vec2(0.5f, 0.5f), Vec2(1, 1), Vec2(300, 240)});
    // With a margin of 10 on each side, the room is 300 × 460.
    const Rect screen(0, 0, 320, 480);
    EXPECT_FLOAT_EQ(Layout::fitScale(label.get(), screen, 10, 1.f), 0.75f);  // (320 - 20) / 400
    // fitInside() changes the scale as well as the position. At 0.75 the label is exactly as wide
    // as the room, so its centre can only be at 160; y already fits and stays at 240.
    Layout(label.get()).fitInside(screen, 10).setPosition();
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(label->getPositionX(), 160.f);  // 300 wide in 300 of room: centred
    EXPECT_FLOAT_EQ(label->getPositionY(), 240.f);
}

// At the wanted scale of 2 the label would be 200 × 80, still within the room of 300 × 460, so the
// wish is granted unchanged.
TEST(LayoutFitRule, WhatFitsIsLeftAsItIs) {
    auto label = makeNode({Size(100, 40), Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(20, 30)});
    const Rect screen(0, 0, 320, 480);
    // The wanted scale caps the answer; a small node is not grown.
    EXPECT_FLOAT_EQ(Layout::fitScale(label.get(), screen, 10, 2.f), 2.f);
    // At its scale of 0.5 the node covers 50 × 20 from (20, 30). That is inside the margin of 10
    // on every side, so neither scale nor position changes.
    Layout(label.get()).fitInside(screen, 10).setPosition();
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    EXPECT_EQ(label->getPosition(), Vec2(20, 30));
}

TEST(LayoutFitRule, KeepInsideMovesTheLeastAndCountsScaleAndAnchor) {
    // A price tag 90 wide sticking 10 past the right side; anchor (0.5, 0.5).
    auto tag = makeNode({Size(90, 28), Vec2(0.5f, 0.5f), Vec2(1, 1), Vec2(285, 14)});
    // The right side is at 285 + 45 = 330 and may reach 318, so x drops by 12 to 273. The bottom
    // is at 14 - 14 = 0 and must be at least 2, so y rises to 16.
    Layout(tag.get()).keepInside(Rect(0, 0, 320, 480), 2).setPosition();
    EXPECT_FLOAT_EQ(tag->getPositionX(), 273.f);  // right side at 318
    EXPECT_FLOAT_EQ(tag->getPositionY(), 16.f);   // bottom at 2
    // Scaled by 2 with anchor (0, 0) at the left: its left side comes in.
    auto wide = makeNode({Size(50, 10), Vec2(0, 0), Vec2(2, 2), Vec2(-30, 100)});
    // Scaled, the node is 100 wide and reaches from -30 to 70. Moving it by 30 brings the left
    // side to 0, the least that puts it inside.
    Layout(wide.get()).keepInside(Rect(0, 0, 320, 480), 0).setPosition();
    EXPECT_FLOAT_EQ(wide->getPositionX(), 0.f);
}

}  // namespace
