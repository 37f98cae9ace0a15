// Offscreen pictures of the end panel and of every dialog, drawn with the
// GLES2 backend at the hd scale and written under the build tree for a
// person to look at. Each picture is also checked to show something.
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "Classes/GameApp.h"
#include "Classes/GameState.h"
#include "Classes/io/Player.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/EndGameNode.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/HowToRatePlay.h"
#include "Classes/screens/YesNoDialog.h"
#include "ScreensFixture.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/Layout.h"

#ifndef SKYKICK_SCREENSHOT_DIR
// Used when the build defines no directory; being relative, it resolves against the working
// directory of the test run.
#define SKYKICK_SCREENSHOT_DIR "screenshots"
#endif

namespace {

using skykick::test::ScreensFixture;

// Goes with the surface size in SetUp: the 320 × 480 stage times 2 gives 640 × 960 pixels, so
// change both together.
constexpr float kHdScale = 2.f;

class ScreenshotTest : public ScreensFixture {
protected:
    void SetUp() override {
        // The base goes first because it sets the frame size, scale and an empty resource
        // directory, which the lines below replace with the surface's and "hd".
        ScreensFixture::SetUp();
        surface_ = engine::OffscreenSurface::create(640, 960);
        // A failed assertion leaves SetUp at once, but gtest still runs TearDown, so TearDown has
        // to cope with a null surface and renderer.
        ASSERT_TRUE(surface_) << "offscreen EGL (Mesa, surfaceless) is needed for the screenshots";
        ASSERT_TRUE(surface_->makeCurrent());
        surface_->attachToDirector(kHdScale);
        engine::Director::getInstance()->setResourceDirectory("hd");
        renderer_ = engine::createRenderer(engine::RendererKind::GLES2);
        // Creates the last path level only. The result is ignored because the directory usually
        // exists already; if it can't be written, savePng reports that in shoot.
        mkdir(SKYKICK_SCREENSHOT_DIR, 0755);
    }
    void TearDown() override {
        // The director holds a plain pointer to the renderer, so it is cleared before the renderer
        // is destroyed.
        engine::Director::getInstance()->setRenderer(nullptr);
        if (surface_) surface_->makeCurrent();
        // Textures go while the context that holds their names is current.
        ScreensFixture::TearDown();
        // The renderer goes before the surface, so the GL context still exists while the renderer
        // is destroyed.
        renderer_.reset();
        surface_.reset();
    }

    /// A game's background behind what the test shows.
    void addBackground() {
        if (engine::Sprite* background = engine::Sprite::create("background.png")) {
            Layout(background).centerOfRect(Layout::visibleRect()).setPosition();
            // Order -1 keeps the picture behind children added at the default order 0, even those
            // added later.
            scene->addChild(background, -1);
        }
    }

    /// Draws the running scene and writes it as `name`.png; fails when the
    /// picture is one flat colour.
    void shoot(const std::string& name) {
        engine::Director* d = engine::Director::getInstance();
        surface_->makeCurrent();
        // The renderer is attached for this one draw only and detached right after.
        d->setRenderer(renderer_.get());
        d->drawScene();
        d->setRenderer(nullptr);
        std::string path = std::string(SKYKICK_SCREENSHOT_DIR) + "/" + name + ".png";
        ASSERT_TRUE(surface_->savePng(path)) << path;
        std::vector<uint8_t> pixels = surface_->readPixels();
        // Counts pixels whose red, green or blue differs from the first pixel's; alpha is ignored.
        // The buffer holds four bytes per pixel.
        size_t differing = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2]) ++differing;
        // More than a twentieth of the picture must differ: 640 × 960 is 614400 pixels, so over
        // 30720. The PNG is already written by then, so a failing picture can still be looked at.
        EXPECT_GT(differing, pixels.size() / 4 / 20) << name << " is nearly one colour";
    }

    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(ScreenshotTest, EndPanelOfAPlainGameWithTheShop) {
    addBackground();
    EndGameNode* panel = EndGameNode::create();
    scene->addChild(panel);
    GameState state;
    state.setTotalDistance(8765);
    state.setHighestKick(57);
    state.setBestScoreAtGameStart(20000);
    state.setCoinsAtStart(100);
    state.setCoinsAtEnd(100000);
    panel->showWithGameState(&state, nullptr);
    advance(2.5f);
    shoot("endgame-plain");
}

TEST_F(ScreenshotTest, EndPanelOfAFirstGameOverThePlayField) {
    // The first game is a highscore played for a feature: every part shows.
    Player::sharedPlayer()->setPlayedOneGame(true);
    // Ends the fixture's empty scene so that the game's own can run; from here on `scene` is no
    // longer the one on stage.
    engine::Director::getInstance()->end();
    engine::Director::getInstance()->runWithScene(GameScreen::scene());
    GameScreen* game = dynamic_cast<GameScreen*>(engine::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(game, nullptr);
    game->onBallHit(engine::Vec2(0, 12));
    // Plays frame by frame for at most 3600 frames, one minute of game time, so a game that never
    // finishes fails the assertion below instead of hanging.
    for (int i = 0; i < 60 * 60 && !game->getGameState().getGameFinished(); ++i) advance(kFrame);
    ASSERT_TRUE(game->getGameState().getGameFinished());
    advance(1.2f);
    shoot("endgame-first-game-feature-bar");
    advance(4.f);
    shoot("endgame-first-game-highscore");
    // A prize paid now pops up over the buttons and leaves the score readable.
    KvNotificationCenter::sharedCenter()->addNotification(KvNotificationEvent(78, 2000));
    advance(1.1f);
    shoot("endgame-prize");
}

struct DialogShot {
    const char* name;
    std::function<void(Dialogs*)> open;
    /// Seconds after opening: the pop-in, or the prize at its largest.
    float seconds = 0.6f;
};

// WithParamInterface rather than TestWithParam, because ScreenshotTest already derives from
// testing::Test and a second copy of that base would be ambiguous.
class DialogScreenshotTest : public ScreenshotTest, public ::testing::WithParamInterface<DialogShot> {};

TEST_P(DialogScreenshotTest, Dialog) {
    const DialogShot& c = GetParam();
    Player::sharedPlayer()->setSmileCount(4);
    addBackground();
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    c.open(dialogs);
    advance(c.seconds);
    shoot(std::string("dialog-") + c.name);
}

dao::SocialMessage* gift(const char* name) {
    // Owns the messages until the process ends, since callers get plain pointers. Each one is
    // allocated separately, so growing the vector doesn't move those handed out earlier.
    static std::vector<std::unique_ptr<dao::SocialMessage>> kept;
    kept.push_back(std::make_unique<dao::SocialMessage>());
    kept.back()->set_sendername(name);
    return kept.back().get();
}

INSTANTIATE_TEST_SUITE_P(
    Questions, DialogScreenshotTest,
    ::testing::Values(DialogShot{"0-share-login", [](Dialogs* d) { d->shareScore(12345); }},
                      DialogShot{"1-rate", [](Dialogs* d) { d->rateApp(); }},
                      DialogShot{"2-rocket-kick-unlocked", [](Dialogs* d) { d->onFeatureUnlocked(0); }},
                      DialogShot{"2-bullet-time-unlocked", [](Dialogs* d) { d->onFeatureUnlocked(1); }},
                      DialogShot{"3-like", [](Dialogs* d) { d->likeApp(); }},
                      DialogShot{"4-ask-friends", [](Dialogs* d) { d->showBuyFeature(1); }},
                      DialogShot{"5-help-friends", [](Dialogs* d) { d->showHelpFriends(); }},
                      DialogShot{"6-notify-friends", [](Dialogs* d) { d->showNotifyFriends(); }},
                      DialogShot{"7-buy-feature", [](Dialogs* d) { d->showBuyFeature(0); }},
                      DialogShot{"8-gifts", [](Dialogs* d) { d->showGrantedSmileys({gift("Ann"), gift("Bob")}); }},
                      DialogShot{"rate-stars", [](Dialogs* d) {
                                     d->rateApp();
                                     d->getDialog()->showRateStars();
                                 }},
                      DialogShot{"how-to-rate", [](Dialogs* d) { d->getHowToRate()->show(); }},
                      DialogShot{"prize", [](Dialogs* d) { d->showPrize(250); }, 1.2f}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores here, so "1-rate" becomes "1_rate";
        // the PNG keeps the hyphens. Names must stay unique after the replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

}  // namespace
