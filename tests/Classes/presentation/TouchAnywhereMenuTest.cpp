// "Touch to continue...": touches are refused for the first second it is
// visible, then the first one is reported once.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/screens/TouchAnywhereDelegate.h"
#include "Classes/screens/TouchAnywhereMenu.h"
#include "engine/label/LabelBMFont.h"
#include "engine/widgets/StageFixture.h"

namespace {

// Stores the sender of each report, so the tests can check the number of reports and that the menu
// passed itself.
class Recorder : public TouchAnywhereDelegate {
public:
    void touchAnywhereActive(TouchAnywhereMenu* menu) override { menus.push_back(menu); }
    std::vector<TouchAnywhereMenu*> menus;
};

class TouchAnywhereMenuTest : public skykick::test::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        menu = TouchAnywhereMenu::create();
        ASSERT_NE(menu, nullptr);
        menu->setDelegate(&recorder);
        // Starts hidden, so each test decides when the visible time begins.
        menu->setVisible(false);
        scene->addChild(menu);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    TouchAnywhereMenu* menu = nullptr;
    Recorder recorder;
};

TEST_F(TouchAnywhereMenuTest, RefusedBeforeOneVisibleSecondThenReportedOnce) {
    // 120 frames are 2 s, twice the waiting time, so the tap below would be reported if hidden
    // time counted.
    frames(120);  // hidden time does not count
    tap(engine::Vec2(30, 400));
    EXPECT_TRUE(recorder.menus.empty());

    menu->setVisible(true);
    frames(54);  // 0.9 s
    tap(engine::Vec2(30, 400));
    EXPECT_TRUE(recorder.menus.empty());

    // 54 + 6 = 60 frames make one full second, from which a touch is accepted. The tap refused at
    // 0.9 s must not have restarted the wait.
    frames(6);  // 1.0 s
    tap(engine::Vec2(30, 400));
    ASSERT_EQ(recorder.menus.size(), 1u);
    EXPECT_EQ(recorder.menus[0], menu);
    EXPECT_TRUE(menu->isPressed());

    // Another full second and a different place change nothing: after its one report the menu
    // stays pressed.
    frames(60);
    tap(engine::Vec2(200, 100));
    EXPECT_EQ(recorder.menus.size(), 1u);
}

TEST_F(TouchAnywhereMenuTest, WithoutSinglePressEveryLaterTouchIsReported) {
    menu->setIsSinglePress(false);
    menu->setVisible(true);
    // One frame more than the second, after which two taps without a pause give two reports.
    frames(61);
    tap(engine::Vec2(10, 10));
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(recorder.menus.size(), 2u);
}

TEST_F(TouchAnywhereMenuTest, TheCaptionBlinksAtTheBottomCentre) {
    engine::LabelBMFont* label = menu->getLabel();
    EXPECT_EQ(label->getString(), "Touch to continue...");
    engine::Rect box = label->getBoundingBox();
    // The caption's lower edge is 5 points above the bottom, and its middle is at 160, half the
    // width of 320.
    EXPECT_NEAR(box.getMinY(), 5.f, 1e-3f);
    EXPECT_NEAR(box.getMidX(), 160.f, 1e-3f);
    menu->setVisible(true);
    frames(15);  // 0.25 s of fading out
    // Opacity runs to 255, so below 20 is nearly gone and above 235 nearly full. The limits leave
    // room for a frame more or less.
    EXPECT_LT(label->getOpacity(), 20);
    frames(45);  // waited, faded in
    EXPECT_GT(label->getOpacity(), 235);
}

TEST_F(TouchAnywhereMenuTest, LeavingTheStageUnregistersTheTouchHandler) {
    EXPECT_TRUE(touches()->hasDelegate(menu));
    // Leaving the parent drops the parent's reference. The extra one keeps the menu alive for the
    // check after it, and release gives it back.
    menu->retain();
    menu->removeFromParent();
    EXPECT_FALSE(touches()->hasDelegate(menu));
    menu->release();
}

}  // namespace
