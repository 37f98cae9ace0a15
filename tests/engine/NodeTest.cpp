/*
 * Checks a scene node's transforms, child order, running state and displayed colour against values
 * worked out by hand. The geometry tests go through convertToWorldSpace and its inverses, with
 * small helpers that build a sized node and compare points within a tolerance. The running-state
 * test drives the shared Director frame by frame, so it starts a scene, steps mainLoop and calls
 * end() last, while a logging subclass records which callbacks reached it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The tolerance absorbs float rounding: a rotation goes through sine and cosine, which do not give
// an exact zero at 90 degrees.
void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// The anchor is a fraction of the content size, here the point (50, 25), and it stays at the
// position while scale and rotation act around it. The corner (100, 50) lies (50, 25) from the
// anchor; scaled by 2 and 3 that is (100, 75), so it lands on (300, 175).
TEST(Node, AnchorPositionScaleAndClockwiseRotation) {
    Node* n = box(100, 50);
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(Vec2(200, 100));
    expectNear(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 100));
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(150, 75));
    n->setScale(2.f, 3.f);
    expectNear(n->convertToWorldSpace(Vec2(100, 50)), Vec2(300, 175));
    n->setScale(1.f);
    n->setRotation(90.f);  // clockwise: +x of the node points down
    // The point lies (50, 0) from the anchor, and a quarter turn clockwise makes that (0, -50),
    // with y pointing up.
    expectNear(n->convertToWorldSpace(Vec2(100, 25)), Vec2(200, 50));
}

// A node keeps its transform between frames; every setter of what the
// transform is made of must bring it up to date. Each row changes one thing
// on a node whose transform was already asked for, and the answer must be
// the one a node built with that setting from the start gives.
TEST(Node, TheKeptTransformFollowsEverySetter) {
    struct Row {
        const char* what;
        void (*change)(Node*);
    };
    const Row rows[] = {
        {"position", [](Node* n) { n->setPosition(Vec2(-7, 12.5f)); }},
        {"anchor", [](Node* n) { n->setAnchorPoint(Vec2(0.25f, 1)); }},
        {"content size", [](Node* n) { n->setContentSize(Size(90, 10)); }},
        {"scale", [](Node* n) { n->setScale(1.5f); }},
        {"scale x and y", [](Node* n) { n->setScale(2, 0.5f); }},
        {"scale x", [](Node* n) { n->setScaleX(-1); }},
        {"scale y", [](Node* n) { n->setScaleY(3); }},
        {"rotation", [](Node* n) { n->setRotation(33); }},
        {"anchor ignored", [](Node* n) { n->ignoreAnchorPointForPosition(true); }},
    };
    // The starting values differ from what the rows set, so each row really moves the transform.
    // The anchor offset of (20, 10), for instance, makes ignoring the anchor visible.
    auto made = [](Node* n) {
        n->setContentSize(Size(40, 20));
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->setPosition(Vec2(100, 50));
        n->setRotation(10);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Node* asked = Node::create();
        made(asked);
        // Asking here makes the node compute and keep its transform before the change. Without
        // this call the first computation would come after the change, and a setter that forgot to
        // mark the transform stale would still pass.
        asked->nodeToParentTransform();
        row.change(asked);
        Node* fresh = Node::create();
        made(fresh);
        row.change(fresh);
        const AffineTransform& a = asked->nodeToParentTransform();
        const AffineTransform b = fresh->nodeToParentTransform();
        // Exact equality is fair because both nodes go through the same setters with the same
        // values, so the arithmetic is the same.
        EXPECT_EQ(a.a, b.a);
        EXPECT_EQ(a.b, b.b);
        EXPECT_EQ(a.c, b.c);
        EXPECT_EQ(a.d, b.d);
        EXPECT_EQ(a.tx, b.tx);
        EXPECT_EQ(a.ty, b.ty);
    }
    // Setting the same position again keeps it, down to the sign of a zero.
    Node* n = Node::create();
    // -0.f compares equal to 0.f, so a setter that skips equal values would lose the sign. For the
    // same reason the check uses signbit and not a comparison.
    n->setPosition(Vec2(-0.f, 0));
    EXPECT_TRUE(std::signbit(n->getPositionX()));
}

TEST(Node, IgnoringTheAnchorPlacesTheBottomLeftCorner) {
    Node* n = box(40, 20);
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->ignoreAnchorPointForPosition(true);
    n->setPosition(Vec2(10, 10));
    expectNear(n->convertToWorldSpace(Vec2()), Vec2(10, 10));
    // If the anchor still counted, the box would start at (10 - 20, 10 - 10) = (-10, 0).
    EXPECT_EQ(n->getBoundingBox(), Rect(10, 10, 40, 20));
}

TEST(Node, WorldAndNodeSpaceRoundTripThroughParents) {
    Node* parent = box(100, 100);
    parent->setPosition(Vec2(50, 60));
    parent->setRotation(30.f);
    parent->setScale(1.5f);
    Node* child = box(10, 10);
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(Vec2(20, 30));
    parent->addChild(child);
    Vec2 world(123, 45);
    // The round trip has to undo the child's own offset as well as the parent's rotation, scale
    // and position, in reverse order.
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
    Touch touch(1);
    // The touch is placed at the child's centre as seen from the world, so converting it back must
    // give (5, 5). The AR variant measures from the anchor, half of 10 on each axis, and gives (0,
    // 0).
    touch.setTouchStart(child->convertToWorldSpace(Vec2(5, 5)));
    expectNear(child->convertTouchToNodeSpace(&touch), Vec2(5, 5));
    expectNear(child->convertTouchToNodeSpaceAR(&touch), Vec2(0, 0));
}

// A zero scale squeezes the node onto one point, so its transform has no inverse. The result must
// fall outside the node's box, so that a node scaled to nothing is not hit.
TEST(Node, ZeroScaleNeverDividesByZero) {
    Node* n = box(10, 10);
    n->setScale(0.f);
    Vec2 p = n->convertToNodeSpace(Vec2(1, 1));
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(p));
}

TEST(Node, ChildrenSortByZThenByArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0, 42);
    // Lower z comes first, so b (-1) and d (0) precede a and c, which share z 1 and keep the order
    // in which they were added.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    EXPECT_EQ(parent->getChildByTag(42), d);
    parent->reorderChild(a, 1);  // re-ordering within a z moves it last
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, c, a}));
}

// Logs its callbacks in a vector owned by the test, which must outlive the node. The object is
// handed to the autorelease pool on creation, so whoever needs it past a drain has to retain it.
struct Lifecycle : Node {
    static Lifecycle* make(std::vector<std::string>* log) {
        auto* n = new Lifecycle();
        n->log = log;
        n->autorelease();
        return n;
    }
    void onEnter() override { Node::onEnter(); log->push_back("enter"); }
    void onExit() override { log->push_back("exit"); Node::onExit(); }
    void update(float) override { log->push_back("update"); }
    std::vector<std::string>* log;
};

TEST(Node, RunningStateEnterExitAndScheduledUpdates) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Lifecycle* n = Lifecycle::make(&log);
    n->retain();  // held by the test across the frames' pool drains
    // Scheduling before the node is on stage is allowed, but updates are held back until it
    // enters.
    n->scheduleUpdate();
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_TRUE(log.empty());  // not on stage yet
    scene->addChild(n);
    EXPECT_TRUE(n->isRunning());
    Director::getInstance()->mainLoop(1.f / 60);
    // Passing false keeps the schedule, yet no update arrives while the node is off stage, so the
    // log ends with "exit".
    n->removeFromParentAndCleanup(false);
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "update", "exit"}));
    scene->addChild(n);  // kept its schedule: it was removed without clean-up
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_EQ(log.back(), "update");
    n->removeFromParent();  // with clean-up
    // Clearing after the removal drops its "exit", so the last check sees only what re-entering
    // brings: the clean-up took the schedule away.
    log.clear();
    scene->addChild(n);
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
    n->release();
    // The node is still a child of the scene and writes to the log, a local of this test, so the
    // director is ended before the test returns.
    Director::getInstance()->end();
}

// The flag belongs to the parent: until it is set, the child shows its own 255. Turning it on
// after the opacity was set must still take effect, giving 255 * 128 / 255 = 128.
TEST(Node, DisplayedOpacityCascadesOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

// The colour and opacity of one climb are those of the two climbs, whichever
// ancestors cascade which.
TEST(Node, DisplayedColourAndOpacityTogetherAsApart) {
    RefPtr<Node> top(Node::create());
    Node* middle = Node::create();
    Node* leaf = Node::create();
    top->addChild(middle);
    middle->addChild(leaf);
    top->setColor(Color3B(200, 100, 50)), top->setOpacity(100);
    middle->setColor(Color3B(128, 255, 7)), middle->setOpacity(201);
    leaf->setColor(Color3B(99, 180, 255)), leaf->setOpacity(77);
    // Each bit is one cascade flag, so 0 to 15 covers every combination; 9, for example, cascades
    // the colour from top and the opacity from middle. Most channel values do not divide evenly by
    // 255, so a different order of rounding in the joint climb can show up.
    for (int flags = 0; flags < 16; ++flags) {
        top->setCascadeColorEnabled(flags & 1), top->setCascadeOpacityEnabled(flags & 2);
        middle->setCascadeColorEnabled(flags & 4), middle->setCascadeOpacityEnabled(flags & 8);
        EXPECT_EQ(leaf->getDisplayedColorAndOpacity(), Color4B(leaf->getDisplayedColor(), leaf->getDisplayedOpacity()))
            << "cascade flags " << flags;
    }
}

}  // namespace
