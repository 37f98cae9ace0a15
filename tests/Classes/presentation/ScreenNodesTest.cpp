// The coin counter, its counting action and the game's scaling button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/CountFromTo.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "engine/base/Log.h"
#include "engine/label/LabelBMFont.h"
#include "engine/label/LabelTTF.h"
#include "engine/sprite/Sprite.h"
#include "engine/widgets/StageFixture.h"

namespace {

using skykick::test::StageFixture;

class ScreenNodesTest : public StageFixture {};

TEST_F(ScreenNodesTest, CoinCountPutsTheCoinAfterOrBeforeTheNumber) {
    CoinCount* after = CoinCount::create(kCoinCountSmall, 1200, "");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getLabel()->getString(), "1200");
    engine::Rect label = after->getLabel()->getBoundingBox();
    engine::Rect icon = after->getIcon()->getBoundingBox();
    EXPECT_NEAR(label.getMinX(), 0.f, 1e-3f);
    // The gap of 10 points lies between the boxes of number and icon, and the content width below
    // counts it once.
    EXPECT_NEAR(icon.getMinX(), label.getMaxX() + 10.f, 1e-3f);
    EXPECT_NEAR(after->getContentSize().width, label.size.width + icon.size.width + 10.f, 1e-3f);

    CoinCount* before = CoinCount::create(kCoinCountSmallIconFirst, 1200, "");
    // The mirrored layout: the icon starts at 0, the same gap of 10 follows, and the number ends
    // at the right edge of the content.
    label = before->getLabel()->getBoundingBox();
    icon = before->getIcon()->getBoundingBox();
    EXPECT_NEAR(label.getMaxX(), before->getContentSize().width, 1e-3f);
    EXPECT_NEAR(icon.getMaxX(), label.getMinX() - 10.f, 1e-3f);
    EXPECT_NEAR(icon.getMinX(), 0.f, 1e-3f);
}

TEST_F(ScreenNodesTest, TheSuffixFollowsTheNumberWithoutASpace) {
    CoinCount* count = CoinCount::create(kCoinCountSmiley, 5, "x");
    EXPECT_EQ(count->getLabel()->getString(), "5x");
    // The suffix given at creation is kept and joined again to each new number, a negative one
    // included.
    count->setCoinCount(-3);
    EXPECT_EQ(count->getLabel()->getString(), "-3x");
    // An unknown style looks like the medium one.
    EXPECT_EQ(CoinCount::create(17, 1, "")->getLabel()->getFntFile(), "marker-felt-36.fnt");
}

TEST_F(ScreenNodesTest, CountFromToCountsThroughTheRange) {
    CoinCount* count = CoinCount::create(kCoinCountMedium, 0, "");
    scene->addChild(count);
    // The third argument is the change, not the end value: from 100 by 50 means counting up to 150
    // within one second.
    count->runAction(CountFromTo::create(1.f, 100, 50));
    for (int i = 0; i < 30; ++i) frame();
    int halfway = std::stoi(count->getLabel()->getString());
    // Half of the second gives 100 + 0.5 × 50 = 125. One frame moves the count by about 0.8, so
    // the range allows for the action starting a few frames late.
    EXPECT_GE(halfway, 122);
    EXPECT_LE(halfway, 126);
    // 62 frames in total pass the end of the second, where the count must rest exactly on 150.
    for (int i = 0; i < 32; ++i) frame();
    EXPECT_EQ(count->getLabel()->getString(), "150");

    // Copied without ever having run, so the three values must come from what create was given.
    CountFromTo* copy = CountFromTo::create(2.f, 3, 4)->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.f);
    EXPECT_EQ(copy->getStart(), 3);
    EXPECT_EQ(copy->getChange(), 4);
}

TEST_F(ScreenNodesTest, CountFromToOnAnotherNodeAssertsAndRunsHarmlessly) {
    std::vector<std::string> boxes;
    // The observer holds a reference to the local vector, which is why it is taken off again
    // before the test returns.
    engine::setMessageBoxObserver(
        [&](const std::string& text, const std::string&) { boxes.push_back(text); });
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    // A plain node has no number to set. The action still runs its 0.1 s on it, about 6 frames.
    node->runAction(CountFromTo::create(0.1f, 0, 10));
    for (int i = 0; i < 10; ++i) frame();
    engine::setMessageBoxObserver(nullptr);
    // One message although the action was stepped over several frames: the complaint comes once,
    // not with each step.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ScreenNodesTest, ButtonFromAPictureAloneShowsNoText) {
    ScaleImageMenuItem* button = ScaleImageMenuItem::create("play-button.png", nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    // Label and shadow exist even without a text, so callers can use both without a null check.
    EXPECT_TRUE(button->getLabel()->getString().empty());
    EXPECT_TRUE(button->getShadow()->getString().empty());
    EXPECT_EQ(button->getContentSize(), button->getImage()->getContentSize());
}

TEST_F(ScreenNodesTest, ButtonTextSitsOverItsShadowAndColourGoesToThePicture) {
    ScaleImageMenuItem* button = ScaleImageMenuItem::create(
        "play-button.png", "Play", "fonts/markerfeltnormal.ttf", 20, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getLabel()->getString(), "Play");
    // The shadow sits one point left of the text and two above it, at opacity 64 of 255, about a
    // quarter.
    EXPECT_EQ(button->getShadow()->getPosition(),
              button->getLabel()->getPosition() + engine::Vec2(-1, 2));
    EXPECT_EQ(button->getShadow()->getOpacity(), 64);
    button->setColor(engine::Color3B(10, 20, 30));
    button->setOpacity(100);
    EXPECT_EQ(button->getImage()->getColor(), engine::Color3B(10, 20, 30));
    // The picture takes the opacity, and the button itself must report the same value back.
    EXPECT_EQ(button->getImage()->getOpacity(), 100);
    EXPECT_EQ(button->getOpacity(), 100);
}

TEST_F(ScreenNodesTest, QuickPressAndReleaseRestartsTheScaleAction) {
    int taps = 0;
    ScaleImageMenuItem* button =
        ScaleImageMenuItem::create("play-button.png", nullptr, [&](engine::Ref*) { ++taps; });
    scene->addChild(button);
    button->selected();
    // One frame leaves the press animation unfinished, so the release below meets an action that
    // is still running.
    frame();
    button->unselected();
    // One action, not two: the release replaced the press. Both running together would pull the
    // scale in opposite directions.
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    button->selected();
    for (int i = 0; i < 10; ++i) frame();
    // The pressed scale is held at 0.9 once its action has finished.
    EXPECT_FLOAT_EQ(button->getScale(), 0.9f);
    button->activate();
    // The count covers the whole test, so the earlier selected and unselected calls did not fire
    // the callback; activate alone did.
    EXPECT_EQ(taps, 1);
}

}  // namespace
