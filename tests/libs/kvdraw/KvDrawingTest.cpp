/*
 * Checks how a drawing keeps time, tracks its active element, draws and replays, and how a line
 * reveals, measures and moves its points. Probe elements serve where only the drawing's behaviour
 * matters, real extruded lines where point times decide the result. Time moves only through
 * explicit calls, so the expected clock values can be worked out by hand. Adding the first element
 * resets the clock and adding any element ends a replay, so tests add their elements before they
 * set a time or start a replay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KvDrawFixture.h"
#include "engine/render/RendererFactory.h"
#include "libs/kvdraw/KvCRSpline.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/KvDrawingAnimationDelegate.h"
#include "libs/kvdraw/KvDrawingElement.h"
#include "libs/kvdraw/KvExtrudedLine.h"

using engine::Point;
using engine::Rect;
using kvdraw_test::KvDrawFixture;

namespace {

// Counts the end-of-replay calls, so that a test can tell one notification from none or from
// several.
class CountingDelegate : public KvDrawingAnimationDelegate {
public:
    void onDrawingAnimationOver(KvDrawing* drawing) override {
        ++calls;
        last = drawing;
    }
    int calls = 0;
    KvDrawing* last = nullptr;
};

// An element that records what the drawing asks of it.
class ProbeElement : public KvDrawingElement {
public:
    // The probe goes to the autorelease pool, so tests may use it without releasing it, until the
    // fixture drains the pool.
    static ProbeElement* create(bool needsRenderBuffer = false) {
        auto* e = new ProbeElement();
        e->needsRenderBuffer = needsRenderBuffer;
        e->autorelease();
        return e;
    }
    void willAppearOnDrawing(KvDrawing*) override { ++appearances; }
    void draw() override { ++draws; }
    bool getRequiresRenderBuffer() override { return needsRenderBuffer; }
    // Sums the steps instead of counting calls, which lets a test see both whether the element was
    // updated and by how much.
    void update(float dt) override { updated += dt; }
    Rect getBoundingBox() override { return box; }
    // Moves the origin only; the size must stay the same for the drawing's combined box to move
    // without growing.
    void translateBy(const Point& d) override { box.origin += d; }

    bool needsRenderBuffer = false;
    int appearances = 0;
    int draws = 0;
    float updated = 0.f;
    Rect box;
};

// Runs one full visit against the null renderer. Nothing is shown, so the effect of a pass is read
// from the elements' counters. Calling it twice stands for two frames.
void drawOnce(KvDrawing* drawing) {
    std::unique_ptr<engine::Renderer> renderer = engine::createRenderer(engine::RendererKind::Null);
    renderer->beginFrame();
    drawing->visit(*renderer, engine::AffineTransform::identity());
}

// A line with points at the given times (x = 10 per point).
KvExtrudedLine* timedLine(const std::vector<float>& times) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    for (size_t i = 0; i < times.size(); ++i) line->addPoint(Point(10.f * float(i), 0), times[i]);
    return line;
}

using KvDrawingTest = KvDrawFixture;

// Adding makes the new element active. An index past the end is clamped to the last one, so 5 with
// two elements becomes 1, and an empty drawing reports -1 and a null element.
TEST_F(KvDrawingTest, ActiveElementFollowsAddsAndIsClamped) {
    KvDrawing* drawing = KvDrawing::create();
    EXPECT_EQ(drawing->getActiveElement(), nullptr);
    EXPECT_EQ(drawing->getActiveElementIndex(), -1);
    ProbeElement* a = ProbeElement::create();
    ProbeElement* b = ProbeElement::create();
    drawing->addElement(a);
    drawing->addElement(b);
    EXPECT_EQ(drawing->getActiveElement(), b);
    drawing->setActiveElementIndex(5);
    EXPECT_EQ(drawing->getActiveElementIndex(), 1);
    drawing->setActiveElementIndex(0);
    EXPECT_EQ(drawing->getActiveElement(), a);
    drawing->clear();
    EXPECT_EQ(drawing->getActiveElement(), nullptr);
    EXPECT_EQ(drawing->getActiveElementIndex(), -1);
    EXPECT_EQ(drawing->getElements()->count(), 0u);
}

// The clock also runs while the drawing is empty, hence the 1.0 before the first add sets it to 0.
// The second add leaves it at 0.25 but takes over as active element, so the next step no longer
// reaches the first probe and its sum stays at 0.25.
TEST_F(KvDrawingTest, ClockRestartsOnlyWhenTheFirstElementIsAdded) {
    KvDrawing* drawing = KvDrawing::create();
    drawing->update(1.f);
    EXPECT_FLOAT_EQ(drawing->getTime(), 1.f);
    ProbeElement* a = ProbeElement::create();
    drawing->addElement(a);
    EXPECT_FLOAT_EQ(drawing->getTime(), 0.f);
    drawing->update(0.25f);
    EXPECT_FLOAT_EQ(a->updated, 0.25f);  // the active element gets the step
    drawing->addElement(ProbeElement::create());
    EXPECT_FLOAT_EQ(drawing->getTime(), 0.25f);
    drawing->update(0.25f);
    EXPECT_FLOAT_EQ(a->updated, 0.25f);
    drawing->clear();
    EXPECT_FLOAT_EQ(drawing->getTime(), 0.f);
}

TEST_F(KvDrawingTest, TagIsTheDrawingsOwn) {
    KvDrawing* drawing = KvDrawing::create();
    EXPECT_EQ(drawing->getTag(), 0);
    drawing->setTag(7);
    EXPECT_EQ(drawing->getTag(), 7);
}

// The boxes span x from -5 to 15 and y from 10 to 32, which gives an origin of (-5, 10) and a size
// of 20 by 22. Moving by (1, 2) shifts the origin to (-4, 12) and keeps the size.
TEST_F(KvDrawingTest, BoundingBoxCoversEveryElementAndTranslateMovesThemAll) {
    KvDrawing* drawing = KvDrawing::create();
    EXPECT_EQ(drawing->getBoundingBox(), Rect(0, 0, 0, 0));
    ProbeElement* a = ProbeElement::create();
    ProbeElement* b = ProbeElement::create();
    a->box = Rect(10, 10, 5, 5);
    b->box = Rect(-5, 12, 2, 20);
    drawing->addElement(a);
    drawing->addElement(b);
    EXPECT_EQ(drawing->getBoundingBox(), Rect(-5, 10, 20, 22));
    drawing->translateBy(Point(1, 2));
    EXPECT_EQ(drawing->getBoundingBox(), Rect(-4, 12, 20, 22));
}

TEST_F(KvDrawingTest, CloneSharesTheElementsAndIsOwnedByTheCaller) {
    KvDrawing* drawing = KvDrawing::create();
    CountingDelegate delegate;
    drawing->setTag(3);
    drawing->setTimeMultiplier(2.f);
    drawing->setAnimationDelegate(&delegate);
    ProbeElement* a = ProbeElement::create();
    drawing->addElement(a);
    // Set after the add, since adding the first element would have put the clock back to 0.
    drawing->setTime(4.f);
    KvDrawing* copy = drawing->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(engine::AutoreleasePool::getInstance().contains(copy));
    EXPECT_EQ(copy->getTag(), 3);
    EXPECT_FLOAT_EQ(copy->getTimeMultiplier(), 2.f);
    EXPECT_EQ(copy->getAnimationDelegate(), &delegate);
    EXPECT_FLOAT_EQ(copy->getTime(), 4.f);
    EXPECT_EQ(copy->getActiveElement(), a);
    EXPECT_EQ(a->getReferenceCount(), 3u);  // creator's pool, both drawings
    // The clone is not in the autorelease pool, so the caller has to release it or it leaks along
    // with its reference to the element.
    copy->release();
}

// The appearance call comes once over two passes, while draw comes in both. The element that asks
// for a render buffer gets neither call and raises one assertion per pass, two in all, which the
// fixture collects.
TEST_F(KvDrawingTest, ElementsAppearOnceAndRenderBufferElementsAreSkippedWithAnAssertion) {
    KvDrawing* drawing = KvDrawing::create();
    ProbeElement* plain = ProbeElement::create();
    ProbeElement* buffered = ProbeElement::create(true);
    drawing->addElement(plain);
    drawing->addElement(buffered);
    drawOnce(drawing);
    drawOnce(drawing);
    EXPECT_EQ(plain->appearances, 1);
    EXPECT_EQ(plain->draws, 2);
    EXPECT_EQ(buffered->draws, 0);
    EXPECT_EQ(buffered->appearances, 0);
    ASSERT_EQ(assertions.size(), 2u);
    EXPECT_NE(assertions[0].find("render buffer"), std::string::npos);
}

// Replay of one line with points at 0, 0.1, ... 0.4 s, frames of 0.03 s: the
// clock runs at (time multiplier + speed-up 1) × real time.
struct ReplayCase {
    float timeMultiplier;
    int frames;
    int visible;
    bool over;
};

// The points are 0.1 s apart and a frame adds (multiplier + 1) × 0.03 s. With multiplier 1, four
// frames reach 0.24 and show the points at 0, 0.1 and 0.2; seven reach 0.42, past the last point
// at 0.4, and end the replay. With multiplier 0 the same 0.42 takes fourteen frames.
class KvDrawingReplay : public KvDrawFixture, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(KvDrawingReplay, ActiveLineRevealsThePointsWhoseTimeHasCome) {
    const ReplayCase& c = GetParam();
    KvDrawing* drawing = KvDrawing::create();
    CountingDelegate delegate;
    drawing->setAnimationDelegate(&delegate);
    drawing->setTimeMultiplier(c.timeMultiplier);
    KvExtrudedLine* line = timedLine({0.f, 0.1f, 0.2f, 0.3f, 0.4f});
    drawing->addElement(line);
    drawing->runAnimation();
    EXPECT_TRUE(drawing->isAnimating());
    // Starting a replay hides the whole line, even the point at time 0. That point appears only
    // with the first update, which is why the case with no frames expects 0.
    EXPECT_EQ(line->getVisibleCount(), 0);
    EXPECT_FALSE(line->getAllVisible());
    EXPECT_FALSE(line->getAppearedOnDrawing());
    for (int i = 0; i < c.frames; ++i) drawing->update(0.03f);
    EXPECT_EQ(delegate.calls, c.over ? 1 : 0);
    EXPECT_EQ(drawing->isAnimating(), !c.over);
    // Once the replay is over, the line is checked through getAllVisible, and the clock is set
    // back from the overshoot, such as 0.42, to exactly 0.4. The visible count is compared only
    // while the replay is running.
    if (c.over) {
        EXPECT_TRUE(line->getAllVisible());
        EXPECT_FLOAT_EQ(drawing->getTime(), 0.4f);  // the last element's end time
        EXPECT_EQ(delegate.last, drawing);
    } else {
        EXPECT_EQ(line->getVisibleCount(), c.visible);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, KvDrawingReplay,
    ::testing::Values(ReplayCase{1.f, 0, 0, false}, ReplayCase{1.f, 1, 1, false},
                      ReplayCase{1.f, 2, 2, false}, ReplayCase{1.f, 4, 3, false},
                      ReplayCase{1.f, 6, 4, false}, ReplayCase{1.f, 7, 5, true},
                      ReplayCase{0.f, 4, 2, false}, ReplayCase{0.f, 14, 5, true},
                      ReplayCase{3.f, 4, 5, true}));

// During a replay the elements after the active one are not drawn. A single short step is enough
// to finish both probes, because the drawing goes on to the next element within the same update;
// afterwards the drawing shows all its elements again.
TEST_F(KvDrawingTest, ReplayDrawsOnlyUpToTheActiveElement) {
    KvDrawing* drawing = KvDrawing::create();
    ProbeElement* a = ProbeElement::create();
    ProbeElement* b = ProbeElement::create();
    drawing->addElement(a);
    drawing->addElement(b);
    drawing->runAnimation();
    drawOnce(drawing);
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 0);
    // The base element finishes at once: the replay ends with the first one.
    drawing->update(0.01f);
    EXPECT_FALSE(drawing->isAnimating());
    EXPECT_EQ(drawing->getActiveElementIndex(), 1);
    drawOnce(drawing);
    EXPECT_EQ(b->draws, 1);
}

// With no element to play, the next update still has to end the replay and notify the delegate
// once, so that a caller waiting for the end is not left hanging.
TEST_F(KvDrawingTest, ReplayOfAnEmptyDrawingEndsAtTheNextStep) {
    KvDrawing* drawing = KvDrawing::create();
    CountingDelegate delegate;
    drawing->setAnimationDelegate(&delegate);
    drawing->runAnimation();
    drawing->update(0.1f);
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_FALSE(drawing->isAnimating());
    EXPECT_EQ(drawing->getActiveElementIndex(), -1);
}

// The interrupted replay is completed rather than abandoned: the line becomes fully visible and
// the clock jumps to its end time of 2. The clock keeps that value because the added element is
// not the first one.
TEST_F(KvDrawingTest, AddingAnElementStopsAReplay) {
    KvDrawing* drawing = KvDrawing::create();
    KvExtrudedLine* line = timedLine({0.f, 1.f, 2.f});
    drawing->addElement(line);
    drawing->runAnimation();
    drawing->addElement(ProbeElement::create());
    EXPECT_FALSE(drawing->isAnimating());
    EXPECT_TRUE(line->getAllVisible());
    EXPECT_FLOAT_EQ(drawing->getTime(), 2.f);
    EXPECT_EQ(drawing->getActiveElementIndex(), 1);
}

struct AnimationUpdateCase {
    float time;
    int visible;
    bool finished;
};

class KvLineAnimationUpdate : public KvDrawFixture,
                              public ::testing::WithParamInterface<AnimationUpdateCase> {};

// A point shows as soon as the time equals its own, so with points at 1, 2 and 3 a time of 1 shows
// one point and 2.5 shows two. The return value turns true when the last point is reached, and
// stays true for later times.
TEST_P(KvLineAnimationUpdate, VisibleCountAndFinish) {
    KvExtrudedLine* line = timedLine({1.f, 2.f, 3.f});
    line->startAnimation();
    EXPECT_EQ(line->animationUpdate(GetParam().time), GetParam().finished);
    EXPECT_EQ(line->getVisibleCount(), GetParam().visible);
    EXPECT_EQ(line->getAllVisible(), GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(Times, KvLineAnimationUpdate,
                         ::testing::Values(AnimationUpdateCase{0.5f, 0, false},
                                           AnimationUpdateCase{1.f, 1, false},
                                           AnimationUpdateCase{2.5f, 2, false},
                                           AnimationUpdateCase{3.f, 3, true},
                                           AnimationUpdateCase{9.f, 3, true}));

// A line with no points finishes its animation at once; otherwise an empty line would hold up a
// replay for good.
TEST_F(KvDrawingTest, LineWithoutPointsHasNoEndTimeAndAnEmptyBox) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    EXPECT_FLOAT_EQ(line->getEndTime(), 0.f);
    EXPECT_EQ(line->getBoundingBox(), Rect(0, 0, 0, 0));
    line->startAnimation();
    EXPECT_TRUE(line->animationUpdate(0.f));
}

TEST_F(KvDrawingTest, LineBoundingBoxIgnoresWidthsAndTranslateRemeshes) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    // Set before the points are added, because a point takes the line's width at the moment it is
    // added.
    line->setWidth(40.f);
    line->addPoint(Point(10, 20), 0.f);
    line->addPoint(Point(30, 5), 0.1f);
    // The box covers the bare points (10, 20) and (30, 5). Half the width of 40 would add 20 on
    // each side if widths counted.
    EXPECT_EQ(line->getBoundingBox(), Rect(10, 5, 20, 15));
    line->translateBy(Point(5, 5));
    EXPECT_EQ(line->getBoundingBox(), Rect(15, 10, 20, 15));
    EXPECT_EQ(line->getEndPoints()[0].position, Point(15, 25));
    const Point left = line->getStripArrays().getVertices()[0];
    // The first strip vertex lies half the width, 20, from the moved end point. This shows that
    // the mesh was rebuilt at the new place and not left at the old one.
    EXPECT_NEAR((left - Point(15, 25)).length(), 20.f, 1e-4f);
}

TEST_F(KvDrawingTest, LineDefaultsAndItsOwnSpeedupIsNotTheElements) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    EXPECT_FLOAT_EQ(line->getWidth(), 8.f);
    EXPECT_TRUE(line->getColor() == engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(line->getSfactor(), 1u);
    EXPECT_EQ(line->getDfactor(), 0x0304u);
    EXPECT_TRUE(line->getAllVisible());
    EXPECT_NE(line->getShaderProgram(), nullptr);
    line->setSpeedupMultiplier(5.f);
    // The pointer type decides which value is read. Through a const KvLine pointer the getter
    // returns the 5 set above, while through a KvDrawingElement pointer it returns 1, so setting a
    // line's multiplier does not change what code working with elements sees.
    const KvLine* constLine = line;
    EXPECT_FLOAT_EQ(constLine->getSpeedupMultiplier(), 5.f);
    KvDrawingElement* element = line;
    EXPECT_FLOAT_EQ(element->getSpeedupMultiplier(), 1.f);
}

TEST_F(KvDrawingTest, SmootherIsAttachedReplacedAndDetached) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    KvCRSpline* first = KvCRSpline::create();
    line->setSmoother(first);
    EXPECT_EQ(first->getDelegate(), line);
    // Taken after attaching, so it includes the line's reference. Replacing the smoother must
    // lower it by exactly one and clear the delegate, or the old smoother would keep pointing at a
    // line that no longer uses it. The pool keeps it alive for these checks.
    const unsigned held = first->getReferenceCount();
    line->setSmoother(first);  // the same smoother: nothing changes
    EXPECT_EQ(first->getReferenceCount(), held);
    EXPECT_EQ(first->getDelegate(), line);
    KvCRSpline* second = KvCRSpline::create();
    line->setSmoother(second);
    EXPECT_EQ(first->getDelegate(), nullptr);
    EXPECT_EQ(first->getReferenceCount(), held - 1);
    EXPECT_EQ(second->getDelegate(), line);
    line->setSmoother(nullptr);
    EXPECT_EQ(second->getDelegate(), nullptr);
    EXPECT_EQ(line->getSmoother(), nullptr);
}

// Each point stores its own copy of width and colour. The first point keeps the defaults, width 8
// and opaque white, although the line's settings change before the second is added.
TEST_F(KvDrawingTest, ColourAndWidthApplyToPointsAddedAfterwards) {
    KvExtrudedLine* line = KvExtrudedLine::create();
    line->addPoint(Point(0, 0), 0.f);
    line->setWidth(3.f);
    line->setColor(engine::Color4B(9, 9, 9, 9));
    line->addPoint(Point(10, 0), 0.1f);
    EXPECT_FLOAT_EQ(line->getPoints()[0].width, 8.f);
    EXPECT_TRUE(line->getPoints()[0].color == engine::Color4B(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(line->getPoints()[1].width, 3.f);
    EXPECT_TRUE(line->getPoints()[1].color == engine::Color4B(9, 9, 9, 9));
}

}  // namespace
