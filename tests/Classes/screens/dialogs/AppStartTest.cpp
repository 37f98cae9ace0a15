// Application start, the screen changes and the loading screen, and one game
// from the loading screen through the end panel back to the menu.
#include <functional>

#include "Classes/Director.h"
#include "Classes/GameApp.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/screens/EndGameNode.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/LoadingScreen.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/ShopScreen.h"
#include "Classes/screens/TouchAnywhereMenu.h"
#include "ScreensFixture.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"

namespace {

using skykick::test::ScreensFixture;

/// The screen layer of the running scene (or of the scene a transition
/// leads to), as `T`, or nullptr.
template <class T>
T* screenOf(engine::Scene* scene) {
    // During a transition the running scene is the transition itself, so the scene it leads to is
    // searched instead. That makes the helper usable both during and after a fade.
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene)) scene = fade->getInScene();
    // Also covers the time when no scene runs at all, so callers get nullptr.
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    // Relies on the screen layer being the first child of its scene. A screen of another type
    // gives nullptr, which the tests use to tell screens apart.
    return dynamic_cast<T*>(scene->getChildren().front());
}

template <class T>
T* runningScreen() {
    // Asks the engine's director, not the game's own Director class, which carries the same name
    // outside the engine namespace.
    return screenOf<T>(engine::Director::getInstance()->getRunningScene());
}

class AppStartTest : public ScreensFixture {
protected:
    // The fixture's stage is needed for its set-up, but its director is ended again, so the tests
    // start with the launch itself or with a scene of their own.
    void SetUp() override {
        ScreensFixture::SetUp();
        // The application runs its own first scene.
        engine::Director::getInstance()->end();
    }
    void launchWithFrame(float width, float height) {
        // The frame size has to be known before the launch, which derives the picture set and the
        // design height from it.
        engine::Director::getInstance()->setFrameSize(width, height);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    GameApp app;
};

// One device frame with the settings the launch must choose for it.
struct FrameCase {
    float width, height;
    float scale;
    const char* directory;
    float designHeight;  // the width is always 320
};

class GameAppFrameTest : public AppStartTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(GameAppFrameTest, PicksThePictureSetAndStartsTheLoadingScreen) {
    const FrameCase& c = GetParam();
    launchWithFrame(c.width, c.height);
    engine::Director* d = engine::Director::getInstance();
    EXPECT_FLOAT_EQ(d->getContentScaleFactor(), c.scale);
    EXPECT_STREQ(d->getResourceDirectory(), c.directory);
    EXPECT_EQ(d->getDesignResolutionSize().width, 320.f);
    EXPECT_FLOAT_EQ(d->getDesignResolutionSize().height, c.designHeight);
    // The whole width shows on every shape.
    EXPECT_FLOAT_EQ(d->getVisibleSize().width, 320.f);
    // NoBorder fills the frame by the larger of the two scales. For 768 × 1024 these are 768 / 320
    // = 2.4 and 1024 / 480 = 2.13, so 2.4 is used: the full width shows and some height is cut
    // off.
    EXPECT_EQ(d->getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(d->isDepthTest());

    // The loading screen runs at once, without a transition.
    EXPECT_NE(screenOf<LoadingScreen>(d->getRunningScene()), nullptr);
    // screenOf looks through transitions, so the plain start needs this check of its own.
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(d->getRunningScene()), nullptr);
    // The launch registers the application for service results; the profile test below depends on
    // that.
    EXPECT_TRUE(KvNotificationCenter::sharedCenter()->hasListener(&app));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isPopupNotify());
    // Requests are read once at launch. Coming back from the background adds another read.
    EXPECT_EQ(bridge.callsStartingWith("KvFacebook nativeReadNotifications").size(), 1u);
}

// Widths up to 320 take the plain pictures, 321 already the hd ones at scale 2. The design height
// is 320 × height / width but at least 480: 800 × 1280 gives 512, while 768 × 1024 would give
// 426.67 and stays at 480.
INSTANTIATE_TEST_SUITE_P(Frames, GameAppFrameTest,
                         ::testing::Values(FrameCase{240, 320, 1.f, "", 480}, FrameCase{320, 480, 1.f, "", 480},
                                           FrameCase{321, 480, 2.f, "hd", 480}, FrameCase{640, 960, 2.f, "hd", 480},
                                           FrameCase{768, 1024, 2.f, "hd", 480},
                                           // Taller than 2:3: the design grows to the frame's shape.
                                           FrameCase{320, 569, 1.f, "", 569}, FrameCase{800, 1280, 2.f, "hd", 512},
                                           FrameCase{1080, 2340, 2.f, "hd", 693.33333f},
                                           FrameCase{1080, 2400, 2.f, "hd", 711.11111f}));

TEST_F(AppStartTest, BackgroundStopsTheFramesAndForegroundReadsRequests) {
    launchWithFrame(320, 480);
    engine::Director* d = engine::Director::getInstance();
    app.applicationDidEnterBackground();
    // Both states are checked because they are separate: the game is paused, and the frame loop is
    // stopped as well.
    EXPECT_TRUE(d->isPaused());
    EXPECT_FALSE(d->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_FALSE(d->isPaused());
    EXPECT_TRUE(d->isAnimating());
    // One read from the launch and one from the return to the foreground.
    EXPECT_EQ(bridge.callsStartingWith("KvFacebook nativeReadNotifications").size(), 2u);
}

TEST_F(AppStartTest, ServiceResultsReachTheProfile) {
    launchWithFrame(320, 480);
    Player* player = Player::sharedPlayer();
    EXPECT_FALSE(player->getAppRated());
    // The event is posted to the shared centre, not to the player. It reaches the profile through
    // the application, which was registered as a listener at launch.
    KvNotificationCenter::sharedCenter()->addNotification(KvNotificationEvent(128, 0));
    EXPECT_TRUE(player->getAppRated());
}

TEST_F(AppStartTest, LoadingCachesEverythingThenTheMenuFadesIn) {
    launchWithFrame(320, 480);
    LoadingScreen* loading = runningScreen<LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    // Fixed counts, so adding or dropping a picture or font in the loading lists has to be
    // repeated here.
    EXPECT_EQ(loading->getPictures().size(), 55u);
    EXPECT_EQ(loading->getFonts().size(), 8u);
    // Creating the screen loads no sprite frames yet; that work happens in the frames that follow.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getFrameCount(), 0u);

    // Two frames are enough to load the lists and put the fade to the menu in place.
    advance(2 * kFrame);
    for (const std::string& picture : loading->getPictures())
        EXPECT_NE(engine::TextureCache::getInstance()->textureForKey(picture), nullptr) << picture;
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->spriteFrameByName("coin-small.png"), nullptr);
    auto* fade = dynamic_cast<engine::TransitionCrossFade*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    // The menu is already the target of the fade, even though the transition is still the running
    // scene.
    EXPECT_NE(screenOf<MainMenu>(fade), nullptr);

    // A little longer than the fade of 0.5 s, after which the menu's scene must run by itself,
    // without the transition around it.
    advance(0.55f);
    EXPECT_NE(runningScreen<MainMenu>(), nullptr);
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(AppStartTest, LoadingBallShowsTheBallSizeUpgrade) {
    // SetUp has ended the director and this test does not launch the application, so it runs an
    // empty scene by hand.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    // Builds a new loading screen on each call, since the size is taken when the screen is
    // created. The first sprite among the children is the ball; without one, -1 matches neither
    // expected scale.
    auto ballScale = [] {
        LoadingScreen* loading = LoadingScreen::create();
        for (engine::Node* child : loading->getChildren())
            if (dynamic_cast<engine::Sprite*>(child)) return child->getScale();
        return -1.f;
    };
    EXPECT_FLOAT_EQ(ballScale(), 1.f);
    BallInventory* inventory = BallInventory::sharedInventory();
    // Changes the shared inventory between the two measurements, so the second screen must pick up
    // the owned upgrade.
    inventory->getOwnedItems()->addItem(BallInventory::kBallSize, 0);
    // The expected scale is read from the inventory, so the test still holds when the upgrade's
    // value is changed.
    EXPECT_FLOAT_EQ(ballScale(), inventory->getActiveElementForType(BallInventory::kBallSize)->getValue());
}

// --- every screen change

struct ChangeCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(Director*)> change;
    // Is called twice, first with the transition and then with the finished scene, so it has to
    // accept both. screenOf provides that.
    std::function<bool(engine::Scene*)> isExpectedScreen;
};

class DirectorChangeTest : public ScreensFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(DirectorChangeTest, CrossFadesToTheNewScreen) {
    const ChangeCase& c = GetParam();
    // Puts the profile past its first game, so that no case is affected by the tutorial of a first
    // game.
    Player::sharedPlayer()->setPlayedOneGame(true);
    c.change(Director::sharedDirector());
    // The new scene is running only after the next frame, so the fade is looked up after one.
    advance(kFrame);
    auto* fade = dynamic_cast<engine::TransitionCrossFade*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), Director::kTransitionSeconds);
    EXPECT_TRUE(c.isExpectedScreen(fade));
    // Taken while the fade still runs, to prove afterwards that the very same scene remains and
    // not a second one of that type.
    engine::Scene* next = fade->getInScene();
    // Together with the frame above this is slightly more than the fade's length.
    advance(0.5f);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    EXPECT_EQ(running, next);
    EXPECT_TRUE(c.isExpectedScreen(running));
}

template <class T>
bool shows(engine::Scene* scene) {
    return screenOf<T>(scene) != nullptr;
}

// Both ways into the shop show the same type of screen, so the flag is what tells them apart.
bool showsShop(engine::Scene* scene, bool fromTutorial) {
    ShopScreen* shop = screenOf<ShopScreen>(scene);
    return shop && shop->isFromTutorial() == fromTutorial;
}

// Several changes lead to the main menu. Each goes through its own Director method, so each has
// its own case.
INSTANTIATE_TEST_SUITE_P(
    Changes, DirectorChangeTest,
    ::testing::Values(
        ChangeCase{"LoadDone", [](Director* d) { d->onLoadDone(); }, shows<MainMenu>},
        ChangeCase{"Play", [](Director* d) { d->onPlay(); }, shows<GameScreen>},
        ChangeCase{"GameDone", [](Director* d) { d->onGameDone(); }, shows<MainMenu>},
        ChangeCase{"BackFromGame", [](Director* d) { d->onBackFromGame(); }, shows<MainMenu>},
        ChangeCase{"Shop", [](Director* d) { d->onShop(); }, [](engine::Scene* s) { return showsShop(s, false); }},
        ChangeCase{"ShopFromTutorial", [](Director* d) { d->onShopFromTutorial(); },
                   [](engine::Scene* s) { return showsShop(s, true); }},
        ChangeCase{"BackFromShop", [](Director* d) { d->onBackFromShop(); }, shows<MainMenu>}),
    [](const auto& info) { return std::string(info.param.name); });

// --- one game, start to end

TEST_F(AppStartTest, AGameRunsFromLoadingToTheEndPanelAndATouchReturnsToTheMenu) {
    Player::sharedPlayer()->setPlayedOneGame(true);  // no first-game tutorial
    launchWithFrame(320, 480);
    // Covers the two loading frames and the fade of 0.5 s with time to spare.
    advance(1.f);
    MainMenu* menu = runningScreen<MainMenu>();
    ASSERT_NE(menu, nullptr);

    // As the menu's Play button does.
    Director::sharedDirector()->onPlay();
    advance(1.f);
    GameScreen* game = runningScreen<GameScreen>();
    ASSERT_NE(game, nullptr);

    // One kick up; the ball then falls into the fire.
    game->onBallHit(engine::Vec2(0, 8));
    // The kick is what starts the game, so it must count as running right after the hit.
    EXPECT_TRUE(game->isRunning());
    // At most 3600 frames, or 60 s of play. A game that does not end leaves the loop and fails the
    // assertion below instead of hanging the test.
    int frames = 0;
    while (!game->getGameState().getGameFinished() && frames++ < 60 * 60) advance(kFrame);
    ASSERT_TRUE(game->getGameState().getGameFinished());
    EXPECT_TRUE(game->getEndGameNode()->isVisible());

    // The first game is played for a feature and is a highscore: the
    // panel's longest animation.
    advance(4.75f);
    TouchAnywhereMenu* touch = game->getTouchAnywhereMenu();
    // The panel's animation is still playing at 4.75 s and done 0.1 s later, so the two checks
    // bracket the moment the touch menu appears.
    EXPECT_FALSE(touch->isVisible());
    advance(0.1f);
    EXPECT_TRUE(touch->isVisible());
    // The menu refuses touches during its first visible second, so a touch sent sooner would be
    // lost.
    advance(1.1f);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // Sent through the dispatcher like a real finger, so the way from the touch menu back to the
    // main menu is tested too.
    touches->touchBegan(1, engine::Vec2(160, 100));
    touches->touchEnded(1, engine::Vec2(160, 100));
    advance(1.f);
    EXPECT_NE(runningScreen<MainMenu>(), nullptr);
    // The profile has counted this one game, although the screen that played it has been left.
    EXPECT_EQ(Player::sharedPlayer()->getGamesPlayed(), 1);
}

}  // namespace
