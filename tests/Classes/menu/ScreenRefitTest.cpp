// After the window changes shape, the menus and the shop are built again for
// the new visible rectangle, once no dialog and no change of screen is in the
// way; a game plays on at its layout, and so do the tutorial's screens.
#include <gtest/gtest.h>

#include <string>

#include "Classes/DesignResolutionPolicy.h"
#include "Classes/Director.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/ShopScreen.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/nodes/KvTableView.h"
#include "MenuFixture.h"

namespace skykick::test {
namespace {

class ScreenRefitTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Layout::refreshVisibleRect();
        storeVariant(kVariantWithoutTutorial);
        returningPlayer(1200);
    }
    void TearDown() override {
        MenuFixture::TearDown();
        // Later tests lay their screens out for 320 x 480.
        engine::Director::getInstance()->setFrameSize(320, 480);
        Layout::refreshVisibleRect();
    }

    /// Changes the frame as the desktop window does when the player resizes it.
    void resizeFrame(float width, float height) {
        refitDesignResolution(engine::Director::getInstance(), width, height);
    }

    /// Goes to a screen through the game's director and lets the cross-fade end.
    template <class T>
    T* goTo(void (::Director::*change)()) {
        (::Director::sharedDirector()->*change)();
        advance(1.f);
        T* screen = runningScreen<T>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
};

// A tall phone's shape: the design keeps its width and grows to 320 x 693.
constexpr float kTallWidth = 360.f, kTallHeight = 780.f;

class MenusAreBuiltAgain : public ScreenRefitTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(MenusAreBuiltAgain, ForTheNewShape) {
    const bool shop = std::string(GetParam()) == "shop";
    BallScreenBase* before = shop ? static_cast<BallScreenBase*>(goTo<ShopScreen>(&::Director::onShop))
                                  : goTo<MainMenu>(&::Director::onBackFromShop);
    ASSERT_NE(before, nullptr);
    EXPECT_FLOAT_EQ(before->getLaidOutFor().size.height, 480.f);

    resizeFrame(kTallWidth, kTallHeight);
    advance(0.1f);
    BallScreenBase* after = shop ? static_cast<BallScreenBase*>(runningScreen<ShopScreen>())
                                 : runningScreen<MainMenu>();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the screen was built again";
    const engine::Rect visible = Layout::visibleRect();
    EXPECT_GT(visible.size.height, 690.f);
    EXPECT_EQ(after->getLaidOutFor(), visible);

    // What the player sees sits on the new screen: the shop's table reaches
    // to the top, the main menu's Play button is in the middle.
    advance(2.f);
    if (shop) {
        auto* table = static_cast<ShopScreen*>(after)->getTable();
        EXPECT_FLOAT_EQ(table->getViewSize().height, visible.size.height - ShopScreen::kTableTopRoom);
    } else {
        engine::Node* playButton = nullptr;
        for (engine::Node* child : after->getChildren())
            for (engine::Node* item : child->getChildren())
                if (item->getTag() == MainMenu::kPlayTag) playButton = item;
        ASSERT_NE(playButton, nullptr);
        engine::Vec2 centre = playButton->getParent()->convertToWorldSpace(playButton->getPosition());
        EXPECT_NEAR(centre.y, visible.origin.y + visible.size.height / 2.f, 1.f);
    }

    // Once fitted, nothing more happens.
    advance(0.5f);
    BallScreenBase* still = shop ? static_cast<BallScreenBase*>(runningScreen<ShopScreen>())
                                 : runningScreen<MainMenu>();
    EXPECT_EQ(still, after);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenusAreBuiltAgain, ::testing::Values("main-menu", "shop"));

TEST_F(ScreenRefitTest, AnOpenQuestionIsAnsweredFirst) {
    MainMenu* menu = goTo<MainMenu>(&::Director::onBackFromShop);
    ASSERT_NE(menu, nullptr);
    menu->getDialogs()->rateApp();
    advance(0.6f);
    YesNoDialog* question = menu->getDialogs()->getDialog();
    ASSERT_TRUE(question->isDialogShown());

    resizeFrame(kTallWidth, kTallHeight);
    advance(0.5f);
    EXPECT_EQ(runningScreen<MainMenu>(), menu) << "the question stays where the player reads it";
    EXPECT_TRUE(question->isDialogShown());

    tapOn(question->getNoItem());
    advance(0.2f);
    MainMenu* after = runningScreen<MainMenu>();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, menu);
    EXPECT_EQ(after->getLaidOutFor(), Layout::visibleRect());
}

TEST_F(ScreenRefitTest, AGameAndTheTutorialShopKeepTheirLayout) {
    GameScreen* game = goTo<GameScreen>(&::Director::onPlay);
    ASSERT_NE(game, nullptr);
    resizeFrame(kTallWidth, kTallHeight);
    advance(0.5f);
    EXPECT_EQ(runningScreen<GameScreen>(), game) << "the game plays on";

    // The next screen is made at the new size anyway.
    MainMenu* menu = goTo<MainMenu>(&::Director::onBackFromGame);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLaidOutFor(), Layout::visibleRect());

    ShopScreen* shop = goTo<ShopScreen>(&::Director::onShopFromTutorial);
    ASSERT_NE(shop, nullptr);
    resizeFrame(320, 480);
    advance(0.5f);
    EXPECT_EQ(runningScreen<ShopScreen>(), shop) << "the tutorial is not started over";
}

}  // namespace
}  // namespace skykick::test
