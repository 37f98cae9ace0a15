// The first game's tutorial: its captions' spans, the hand's strokes, the
// frozen game and the hand-over to play after 15 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Classes/play/Ball.h"
#include "Classes/screens/Tutorial.h"
#include "GameScreenFixture.h"
#include "engine/label/LabelBMFont.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/SlashLine.h"

namespace {

using skykick::test::GameScreenFixture;

class TutorialTest : public GameScreenFixture {
protected:
    void SetUp() override {
        // The tutorial has to be there and already running once the screen has started; the tests
        // count their times from this point.
        startScreen(true);
        tutorial = screen->getTutorial();
        ASSERT_NE(tutorial, nullptr);
        ASSERT_TRUE(tutorial->getTutorialRunning());
    }
    Tutorial* tutorial = nullptr;
};

// A caption is on show while any of it lies on the screen at a scale above 0.
bool onShow(engine::Node* caption) {
    // Captions slide in and out sideways, so being visible is not enough: the box must overlap the
    // width of 320. The half point keeps a caption resting right at an edge from counting as
    // shown.
    engine::Rect box = caption->getBoundingBox();
    return caption->isVisible() && caption->getScale() > 1e-3f && box.getMinX() < 320.f - 0.5f &&
           box.getMaxX() > 0.5f;
}

TEST_F(TutorialTest, CaptionsComeOneAfterAnotherForTheirSpans) {
    struct Span {
        float from, to;
    };
    // Each caption starts where the one before ends. The first three have 4 s each, the last 2.5
    // s, up to the end of the tutorial.
    const Span spans[Tutorial::kCaptionCount] = {
        {0.5f, 4.5f}, {4.5f, 8.5f}, {8.5f, 12.5f}, {12.5f, 15.f}};
    std::vector<engine::Node*> captions = tutorial->getChildren();
    // The layer's children are exactly the captions, in order of appearance, which lets index i
    // stand for both a caption and its span.
    ASSERT_EQ(captions.size(), static_cast<size_t>(Tutorial::kCaptionCount));
    for (engine::Node* c : captions) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(c);
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->getContentSize().width, 0.9f * 320 + 1e-3f) << label->getString();
        EXPECT_FALSE(onShow(c)) << label->getString();
    }

    // -1 means not seen yet. Times are measured after a frame and so are above 0, which keeps the
    // two apart.
    float first[Tutorial::kCaptionCount] = {-1, -1, -1, -1};
    float last[Tutorial::kCaptionCount] = {-1, -1, -1, -1};
    // Stops one frame short of 15 s, because the tutorial then removes its children and these
    // pointers must not be used any more.
    while (frames < 60 * 15 - 1) {
        frame();
        float t = frames / 60.f;
        for (int i = 0; i < Tutorial::kCaptionCount; ++i) {
            if (!onShow(captions[i])) continue;
            if (first[i] < 0) first[i] = t;
            last[i] = t;
        }
        // Centred while the caption stays, half-way through its reading time.
        for (int i = 0; i < Tutorial::kCaptionCount; ++i) {
            // Half a second for sliding is taken off each end. For the first caption (1.0 + 4.0) /
            // 2 = 2.5 s, which is frame 150.
            float mid = (spans[i].from + 0.5f + spans[i].to - 0.5f) / 2;
            if (frames == static_cast<long>(mid * 60)) {
                EXPECT_NEAR(captions[i]->getBoundingBox().getMidX(), 160.f, 1.f) << "caption " << i;
            }
        }
    }
    // Two and a half frames, about 0.04 s, for actions that start or end a frame beside the exact
    // time.
    const float frameTolerance = 2.5f / 60;
    for (int i = 0; i < Tutorial::kCaptionCount; ++i) {
        EXPECT_NEAR(first[i], spans[i].from, frameTolerance) << "caption " << i;
        EXPECT_NEAR(last[i], spans[i].to, frameTolerance) << "caption " << i;
    }
}

TEST_F(TutorialTest, TheHandDrawsATrailOnlyDuringItsThreeStrokes) {
    struct Sample {
        float time;
        bool tracking;
    };
    // The times must rise, since the stage can only run forward. Each of the three strokes is
    // sampled while it is drawn, with samples before and after it where the hand moves without
    // drawing.
    const Sample samples[] = {{1.f, false}, {3.0f, false}, {3.6f, true},   {4.25f, false},
                              {6.f, false}, {7.2f, true},  {8.25f, false}, {9.f, false},
                              {10.f, true}, {11.5f, false}};
    for (const Sample& s : samples) {
        framesUntil(s.time);
        EXPECT_EQ(tutorial->isTracking(), s.tracking) << "at " << s.time << " s";
        // The trail exists exactly as long as the hand tracks; between strokes the getter answers
        // null.
        EXPECT_EQ(tutorial->getTrail() != nullptr, s.tracking) << "at " << s.time << " s";
        if (s.tracking) {
            // While a stroke lasts, the drawing node must hold something as well.
            EXPECT_GT(tutorial->getDrawing()->getElements()->count(), 0u);
        }
    }
}

TEST_F(TutorialTest, TheStrokeIsDrawnAtItsWidthsAsItGrows) {
    // Late in the last, linear stroke of 100 points the trail is about as
    // wide as its 50 points: it reaches full width once 100 points long.
    framesUntil(10.9f);
    SlashLine* trail = tutorial->getTrail();
    // The trail is there only during a stroke, so the chosen time has to fall inside the last one.
    ASSERT_NE(trail, nullptr);
    const auto& points = trail->getPoints();
    const auto& strip = trail->getStripArrays().getVertices();
    ASSERT_GT(points.size(), 60u);
    // The strip has two vertices per point, one on each edge of the stroke. This check keeps the
    // index 2 * i + 1 below within bounds.
    ASSERT_GE(strip.size(), 2 * points.size());
    float widest = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The distance between the two edge vertices of a point is the width really drawn there,
        // compared with the width the point asks for.
        const float drawn = strip[2 * i].distance(strip[2 * i + 1]);
        EXPECT_NEAR(drawn, points[i].width, 0.01f) << "point " << i << " of " << points.size();
        widest = std::max(widest, drawn);
    }
    // Without this a trail that is thin all along would pass, because its points and its strip
    // would still agree.
    EXPECT_GT(widest, 40.f);
}

TEST_F(TutorialTest, TheGameStandsStillAndSwipesKickNothing) {
    Ball* ball = screen->getBall();
    // Body and node positions are kept apart on purpose: the script moves the node while the
    // physics body must stay where it is.
    b2Vec2 body = ball->getBody()->GetPosition();
    engine::Vec2 start = ball->getPosition();
    framesUntil(2.f);
    // A swipe straight up through the ball.
    touches()->touchBegan(1, start - engine::Vec2(0, 60));
    for (int i = 1; i <= 6; ++i) {
        // Steps of 20 points, from 40 below the start at i = 1 to 60 above it at i = 6, with a
        // frame between them as in a real swipe.
        touches()->touchMoved(1, start + engine::Vec2(0, -60 + 20 * i));
        frame();
    }
    touches()->touchEnded(1, start + engine::Vec2(0, 60));
    framesUntil(6.f);
    EXPECT_FALSE(screen->getGameState().getGameStarted());
    EXPECT_EQ(screen->getGameState().getKicks(), 0);
    // Compared without tolerance: a single physics step would already change the falling body.
    EXPECT_EQ(ball->getBody()->GetPosition().x, body.x);
    EXPECT_EQ(ball->getBody()->GetPosition().y, body.y);
    // Meanwhile the script took the ball up to the red line.
    EXPECT_GT(ball->getPositionY(), start.y + 100.f);

    framesUntil(11.f);
    // By 11 s the script has put the ball back where it found it, so play can begin from the
    // untouched start position.
    EXPECT_NEAR(ball->getPositionX(), start.x, 1e-3f);
    EXPECT_NEAR(ball->getPositionY(), start.y, 1e-3f);
}

TEST_F(TutorialTest, AfterFifteenSecondsPlayBegins) {
    engine::Node* world = screen->getWorldNode();
    engine::Vec2 world0 = world->getPosition();
    // Counted while hand and drawing are still in the world, so that the difference after the end
    // shows their removal.
    size_t worldChildren = world->getChildrenCount();
    // The two times bracket the end at 15 s with 0.1 s on either side.
    framesUntil(14.9f);
    EXPECT_TRUE(tutorial->getTutorialRunning());
    framesUntil(15.1f);
    EXPECT_FALSE(tutorial->getTutorialRunning());
    // The getters must answer null after the end, because the nodes they led to have been removed.
    EXPECT_EQ(tutorial->getHand(), nullptr);
    EXPECT_EQ(tutorial->getDrawing(), nullptr);
    EXPECT_EQ(tutorial->getChildrenCount(), 0u);
    EXPECT_EQ(world->getChildrenCount(), worldChildren - 2);  // hand and drawing gone
    EXPECT_EQ(tutorial->getParent(), screen);                 // the empty layer stays
    EXPECT_EQ(world->getPosition(), world0);

    // The physics runs again: the ball falls from mid-screen onto the floor.
    float y = screen->getBall()->getPositionY();
    framesUntil(16.f);
    EXPECT_LT(screen->getBall()->getPositionY(), y);
}

}  // namespace
