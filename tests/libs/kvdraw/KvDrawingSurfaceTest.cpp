/*
 * Feeds simulated touches to a drawing surface and checks which lines land in its drawing, how
 * many points they hold and when the tool reports a line as ended. The fixture puts one surface
 * with one line tool on stage; touches enter at the Director's dispatcher, reach the tool through
 * the surface, and show up as lines in the drawing and as calls on a recording delegate. The
 * dispatcher is shared between tests, so teardown cancels touches and takes the surface off stage
 * before releasing it. Other tests cover tool selection and the ownership of line factories.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KvDrawFixture.h"
#include "engine/base/Array.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/KvDrawingSurface.h"
#include "libs/kvdraw/KvExtrudedLine.h"
#include "libs/kvdraw/KvLineFactory.h"
#include "libs/kvdraw/KvLineTool.h"
#include "libs/kvdraw/KvLineToolDelegate.h"

using engine::Point;
using engine::Rect;
using kvdraw_test::KvDrawFixture;

namespace {

constexpr int kFinger = 1;

// Records the lines in the order they ended, with the tool that reported last. The pointers are
// not retained, so a recorded line may be read only while the drawing, the tool or the autorelease
// pool still holds it.
class EndedLines : public KvLineToolDelegate {
public:
    void onLineEnded(KvLine* line, KvLineTool* tool) override {
        lines.push_back(line);
        lastTool = tool;
    }
    std::vector<KvLine*> lines;
    KvLineTool* lastTool = nullptr;
};

// Adds one to the caller's counter when it is destroyed, which makes the tool's ownership of its
// factory observable. The counter must outlive the factory. With refuse set, createLine returns
// null instead of a line.
class CountingFactory : public KvLineFactory {
public:
    explicit CountingFactory(int* deleted, bool refuse = false)
        : deleted_(deleted), refuse_(refuse) {}
    ~CountingFactory() override { ++*deleted_; }
    KvLine* createLine() override { return refuse_ ? nullptr : KvExtrudedLine::create(); }

private:
    int* deleted_;
    bool refuse_;
};

// A surface on stage with one line tool, drawing inside (0, 0)–(100, 100),
// fed through the engine's touch dispatcher.
class KvDrawingSurfaceTest : public KvDrawFixture {
protected:
    // The delegate and the drawable area are set before onEnter, so the surface is fully
    // configured by the time it can receive touches.
    void SetUp() override {
        KvDrawFixture::SetUp();
        tool = KvLineTool::create();
        tool->setLineToolDelegate(&ended);
        engine::Array* tools = engine::Array::create();
        tools->addObject(tool);
        surface = KvDrawingSurface::createWithToolArray(tools);
        // The test holds its own reference, because one test drains the autorelease pool in
        // mid-stroke and the surface has to survive that. TearDown gives the reference back.
        surface->retain();
        surface->setDrawableArea(Rect(0, 0, 100, 100));
        surface->onEnter();
    }
    void TearDown() override {
        // Cancelling comes first, while the surface is still registered and the delegate still
        // exists, so a stroke left open by a test cannot leak into the next one through the shared
        // dispatcher.
        dispatcher()->cancelAllTouches();
        surface->onExit();
        surface->release();
        KvDrawFixture::TearDown();
    }
    static engine::TouchDispatcher* dispatcher() {
        return engine::Director::getInstance()->getTouchDispatcher();
    }
    size_t lineCount() const { return surface->getDrawing()->getElements()->count(); }
    // The cast is unchecked; it holds because the elements in this surface's drawing come from the
    // line tool. The index must be below lineCount().
    KvLine* lineAt(size_t i) const {
        return static_cast<KvLine*>(surface->getDrawing()->getElements()->objectAtIndex(i));
    }

    KvLineTool* tool = nullptr;
    KvDrawingSurface* surface = nullptr;
    EndedLines ended;
};

TEST_F(KvDrawingSurfaceTest, RegistersForSwallowedTouchesWhileOnStage) {
    EXPECT_TRUE(dispatcher()->hasDelegate(surface));
    EXPECT_EQ(surface->getTouchPriority(), 1);
    EXPECT_EQ(surface->getCurrentTool(), tool);
    EXPECT_EQ(tool->getSurface(), surface);
    EXPECT_EQ(surface->getDrawing()->getParent(), surface);
    surface->onExit();
    EXPECT_FALSE(dispatcher()->hasDelegate(surface));
    // Puts the surface back on stage so that the onExit in TearDown has an onEnter to match.
    surface->onEnter();
}

enum class Phase { Begin, Move, End, Cancel, Disable };

// One scripted action. Disable ignores the coordinates, which is why they default to 0.
struct Step {
    Phase phase;
    float x = 0, y = 0;
};

// A scripted stroke and its expected result. An empty pointsPerLine means that no line was made,
// while an entry of 0 means a line that was started but got no point.
struct StrokeCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<size_t> pointsPerLine;  // one entry per line in the drawing
    size_t endedLines;
};

class KvDrawingSurfaceStrokes : public KvDrawingSurfaceTest,
                                public ::testing::WithParamInterface<StrokeCase> {};

// Plays the script through the dispatcher and then compares the drawing with the expectation.
// Scripts must finish their stroke, since the surface is expected not to be tracking at the end.
TEST_P(KvDrawingSurfaceStrokes, StrokeRules) {
    for (const Step& s : GetParam().steps) {
        const Point p(s.x, s.y);
        switch (s.phase) {
            case Phase::Begin:
                dispatcher()->touchBegan(kFinger, p);
                break;
            case Phase::Move:
                dispatcher()->touchMoved(kFinger, p);
                break;
            case Phase::End:
                dispatcher()->touchEnded(kFinger, p);
                break;
            case Phase::Cancel:
                dispatcher()->touchCancelled(kFinger, p);
                break;
            case Phase::Disable:
                surface->setEnabled(false);
                break;
        }
    }
    // Has to stop the test on a mismatch, because the loop below uses the line index to read
    // pointsPerLine.
    ASSERT_EQ(lineCount(), GetParam().pointsPerLine.size());
    for (size_t i = 0; i < lineCount(); ++i)
        EXPECT_EQ(lineAt(i)->getPoints().size(), GetParam().pointsPerLine[i]) << "line " << i;
    EXPECT_EQ(ended.lines.size(), GetParam().endedLines);
    EXPECT_FALSE(surface->isTracking());
    // Without an ended line there is no last tool and nothing for back() to return. When there is
    // one, the tool still has it as its current line after the stroke is over.
    if (!ended.lines.empty()) {
        EXPECT_EQ(ended.lastTool, tool);
        EXPECT_EQ(ended.lines.back(), tool->getCurrentLine());
    }
}

// In LeavesAndComesBack, the begin at 10 starts a line and the move to 20 gives it one point. The
// move to 150 ends it and 160 does nothing. The move to 30 starts the second line without being a
// point of it, 40 is its one point, and the end adds none: {1, 1} with two ended lines.
INSTANTIATE_TEST_SUITE_P(
    Strokes, KvDrawingSurfaceStrokes,
    ::testing::Values(
        // The first location starts the line but is not a point of it.
        StrokeCase{"Inside",
                   {{Phase::Begin, 10, 10},
                    {Phase::Move, 20, 10},
                    {Phase::Move, 30, 10},
                    {Phase::End, 30, 10}},
                   {2},
                   1},
        StrokeCase{"BeginsOutside",
                   {{Phase::Begin, 150, 10}, {Phase::Move, 20, 10}, {Phase::End, 20, 10}},
                   {},
                   0},
        // Moving out ends the stroke; moving back in begins a new one.
        StrokeCase{"LeavesAndComesBack",
                   {{Phase::Begin, 10, 10},
                    {Phase::Move, 20, 10},
                    {Phase::Move, 150, 10},
                    {Phase::Move, 160, 10},
                    {Phase::Move, 30, 10},
                    {Phase::Move, 40, 10},
                    {Phase::End, 40, 10}},
                   {1, 1},
                   2},
        StrokeCase{"EndsOutsideAfterLeaving",
                   {{Phase::Begin, 10, 10}, {Phase::Move, 150, 10}, {Phase::End, 150, 10}},
                   {0},
                   1},
        StrokeCase{"SingleTap", {{Phase::Begin, 10, 10}, {Phase::End, 10, 10}}, {0}, 1},
        StrokeCase{"Cancelled",
                   {{Phase::Begin, 10, 10}, {Phase::Move, 20, 10}, {Phase::Cancel, 20, 10}},
                   {1},
                   1},
        StrokeCase{
            "Disabled",
            {{Phase::Disable}, {Phase::Begin, 10, 10}, {Phase::Move, 20, 10}, {Phase::End, 20, 10}},
            {},
            0},
        // A stroke already being drawn goes on.
        StrokeCase{"DisabledMidStroke",
                   {{Phase::Begin, 10, 10},
                    {Phase::Move, 20, 10},
                    {Phase::Disable},
                    {Phase::Move, 30, 10},
                    {Phase::End, 30, 10}},
                   {2},
                   1},
        StrokeCase{"TwoStrokes",
                   {{Phase::Begin, 10, 10},
                    {Phase::Move, 20, 10},
                    {Phase::End, 20, 10},
                    {Phase::Begin, 50, 50},
                    {Phase::Move, 60, 50},
                    {Phase::Move, 70, 50},
                    {Phase::End, 70, 50}},
                   {1, 2},
                   2}),
    [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

// A point's time is the drawing's time when the touch began plus the time passed since then. The
// touch begins at 0.3, so the moves after 0.25 s and 0.5 s give 0.55 and 0.8. The one-second
// update before the touch must leave no trace in them.
TEST_F(KvDrawingSurfaceTest, TouchTimesContinueTheDrawingsClockFromTheTouchStart) {
    surface->update(1.f);
    surface->getDrawing()->setTime(0.3f);
    dispatcher()->touchBegan(kFinger, Point(10, 10));
    // The stroke's line restarted the empty drawing's clock; the touch times do not.
    EXPECT_FLOAT_EQ(surface->getDrawing()->getTime(), 0.f);
    surface->update(0.25f);
    dispatcher()->touchMoved(kFinger, Point(20, 10));
    surface->update(0.25f);
    dispatcher()->touchMoved(kFinger, Point(30, 10));
    dispatcher()->touchEnded(kFinger, Point(30, 10));
    ASSERT_EQ(lineCount(), 1u);
    const auto& points = lineAt(0)->getPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].time, 0.55f);
    EXPECT_FLOAT_EQ(points[1].time, 0.8f);
    EXPECT_EQ(points[0].position, Point(20, 10));
}

TEST_F(KvDrawingSurfaceTest, DefaultAreaIsTheVisibleScreen) {
    engine::Array* tools = engine::Array::create();
    tools->addObject(KvLineTool::create());
    KvDrawingSurface* fresh = KvDrawingSurface::createWithToolArray(tools);
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(fresh->getDrawableArea(),
              Rect(director->getVisibleOrigin(), director->getVisibleSize()));
    EXPECT_TRUE(fresh->getEnabled());
}

// Uses the base fixture, since selection works without the surface being on stage. The first tool
// in the array is selected on creation; a tool that loses the selection also loses its surface and
// is hidden.
TEST_F(KvDrawFixture, SelectingAToolStopsUsingTheOldOne) {
    KvLineTool* first = KvLineTool::create();
    KvLineTool* second = KvLineTool::create();
    engine::Array* tools = engine::Array::create();
    tools->addObject(first);
    tools->addObject(second);
    KvDrawingSurface* surface = KvDrawingSurface::createWithToolArray(tools);
    EXPECT_EQ(first->getSurface(), surface);
    EXPECT_TRUE(first->isVisible());
    surface->selectTool(1);
    EXPECT_EQ(first->getSurface(), nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(second->getSurface(), surface);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(surface->getCurrentTool(), second);
    surface->selectTool(7);  // not a tool: the selection stays
    EXPECT_EQ(surface->getCurrentTool(), second);
}

// Calls the touch handlers directly. Through the dispatcher, a refused touch might never lead to
// the move and end calls, which must also cope with having no tool.
TEST_F(KvDrawingSurfaceTest, SurfaceWithoutToolsClaimsNothing) {
    KvDrawingSurface* empty = KvDrawingSurface::createWithToolArray(engine::Array::create());
    ASSERT_NE(empty, nullptr);
    engine::Touch touch(9);
    touch.setTouchStart(Point(10, 10));
    EXPECT_FALSE(empty->touchBegan(&touch));
    empty->touchMoved(&touch);
    empty->touchEnded(&touch);
    EXPECT_EQ(empty->getDrawing()->getElements()->count(), 0u);
}

// Setting the factory that is already held must not delete it, otherwise the tool would keep a
// dangling pointer. Hence the count stays 0 after the second call and becomes 1 only when a
// different factory arrives.
TEST(KvLineToolFactory, ReplacingTheFactoryDeletesTheOldOneOnly) {
    int deleted = 0;
    {
        engine::RefPtr<KvLineTool> tool(KvLineTool::create());
        auto* factory = new CountingFactory(&deleted);
        tool->setLineFactory(factory);
        tool->setLineFactory(factory);
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(tool->getLineFactory(), factory);
        tool->setLineFactory(new CountingFactory(&deleted));
        EXPECT_EQ(deleted, 1);
    }
    // The pool still holds a reference from create(), so leaving the scope above does not destroy
    // the tool. This test has no fixture to drain the pool for it.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deleted, 2);  // the tool deletes the factory it holds
}

TEST_F(KvDrawingSurfaceTest, AFactoryThatMakesNoLineRefusesTheTouch) {
    int deleted = 0;
    tool->setLineFactory(new CountingFactory(&deleted, true));
    dispatcher()->touchBegan(kFinger, Point(10, 10));
    dispatcher()->touchMoved(kFinger, Point(20, 10));
    EXPECT_FALSE(surface->isTracking());
    EXPECT_EQ(lineCount(), 0u);
    // The tool lives on until TearDown, after the local counter is gone. Removing the factory here
    // makes its destructor run while the counter still exists.
    tool->setLineFactory(nullptr);
    EXPECT_EQ(deleted, 1);
}

// After the clear and the drain, neither the drawing nor the pool keeps the line alive, so the
// tool needs a reference of its own. The same line takes the next move, giving two points and a
// single ended line.
TEST_F(KvDrawingSurfaceTest, ClearingTheDrawingMidStrokeLeavesTheToolSound) {
    dispatcher()->touchBegan(kFinger, Point(10, 10));
    dispatcher()->touchMoved(kFinger, Point(20, 10));
    surface->getDrawing()->clear();
    engine::AutoreleasePool::getInstance().drain();
    dispatcher()->touchMoved(kFinger, Point(30, 10));
    dispatcher()->touchEnded(kFinger, Point(30, 10));
    ASSERT_EQ(ended.lines.size(), 1u);
    EXPECT_EQ(ended.lines[0]->getPoints().size(), 2u);
}

}  // namespace
