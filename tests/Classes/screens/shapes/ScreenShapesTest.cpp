// Every screen on the phone and tablet shapes of today, in every language
// the game ships: 2:3, 3:4, 10:16, 9:16, 9:19.5 and 9:20 frames, set up as
// the application start sets them up. Tall phones see the whole 320-point
// play field with more sky; tablets lose a little height. Each screen is
// checked from its node tree (NodeTreeCheck: inside the visible rectangle,
// nothing covered, buttons big enough to touch) and drawn to a picture
// under the build tree for a person to look at. Each shape and language
// runs in a process of its own, since the visible rectangle is measured
// once per process.
//
// To add a screen, append a step to `kScreens`: it builds the screen on
// `scene`, lets it settle and returns its faults from a NodeTreeCheck.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DesignResolutionPolicy.h"
#include "Classes/GameState.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "Classes/io/SplitTest.h"
#include "Classes/io/SplitTestPropertiesLoader.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/EndGameNode.h"
#include "Classes/screens/FillBar.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/GameScreenUI.h"
#include "Classes/screens/HowToRatePlay.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/Praise.h"
#include "Classes/screens/ShopScreen.h"
#include "Classes/screens/ShopTableCell.h"
#include "Classes/screens/TouchAnywhereMenu.h"
#include "Classes/screens/UnlockFeatureNode.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/FacebookPanelNode.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "Classes/screens/nodes/SoundSwitches.h"
#include "NodeTreeCheck.h"
#include "ScreensFixture.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "libs/kvutil/nodes/KvTableView.h"
#include "libs/kvutil/Layout.h"
#include "Classes/play/Box2dAdapter.h"

namespace {

using skykick::test::NodeTreeCheck;
using skykick::test::ScreensFixture;

struct Shape {
    const char* name;
    int width;  // frame pixels
    int height;
};

struct Case {
    Shape shape;
    const char* language;
};

class ScreenShapesTest : public ScreensFixture, public ::testing::WithParamInterface<Case> {
protected:
    /// Sets the frame up as the application start does for this frame size.
    bool attach(const Case& c) {
        surface_ = engine::OffscreenSurface::create(c.shape.width, c.shape.height);
        if (!surface_ || !surface_->makeCurrent()) return false;
        engine::Director* d = engine::Director::getInstance();
        surface_->attachToDirector(1.f);
        applyDesignResolutionPolicy(d);
        scene->setContentSize(d->getWinSize());
        engine::setLanguageCode(c.language);
        renderer_ = engine::createRenderer(engine::RendererKind::GLES2);
        mkdir(SKYKICK_SCREENSHOT_DIR, 0755);
        tag_ = std::string(c.shape.name) + "-" + c.language + "-";
        return true;
    }
    /// Draws the stage into `shape-<frame>-<language>-<name>.png`.
    int shoot(const std::string& name) {
        engine::Director* d = engine::Director::getInstance();
        surface_->makeCurrent();
        d->setRenderer(renderer_.get());
        d->drawScene();
        d->setRenderer(nullptr);
        return surface_->savePng(std::string(SKYKICK_SCREENSHOT_DIR) + "/shape-" + tag_ + name + ".png") ? 0 : 1;
    }
    void clearStage() {
        scene->removeAllChildrenWithCleanup(true);
        engine::AutoreleasePool::getInstance().drain();
    }
    /// A player starting the game for the first time (no saved profile).
    static void newPlayer() {
        std::remove((engine::FileUtils::getInstance()->getWritablePath() + "player.protobuf").c_str());
        Player::resetSharedPlayerForTesting();
    }
    /// A player who has played and has coins for some upgrades.
    static void veteran() {
        Player* player = Player::sharedPlayer();
        player->setPlayedOneGame(true);
        player->setShownMainMenuTutorial(true);
        player->setGamesPlayed(3);
        player->setBestScore(500);
        player->setCoins(400);
        player->save();
    }

    int mainMenuWithTutorial();
    int mainMenuWithBestScore();
    int shopWithQuestion();
    int gameWithHudAndPraise();
    int firstGameWithTutorial();
    EndGameNode* showEndPanel(GameState state, float seconds);
    int endPanelOfAHighscore();
    int endPanelOfAPlainGame();
    int everyQuestion();

    /// Both side walls of the play field show, 320 points apart.
    int playFieldWalls(GameScreen* game);

    int walk(const Case& c) {
        if (!attach(c)) return 100;
        int faults = 0;
        for (auto step : {&ScreenShapesTest::mainMenuWithTutorial, &ScreenShapesTest::mainMenuWithBestScore,
                          &ScreenShapesTest::shopWithQuestion, &ScreenShapesTest::gameWithHudAndPraise,
                          &ScreenShapesTest::firstGameWithTutorial,
                          &ScreenShapesTest::endPanelOfAHighscore, &ScreenShapesTest::endPanelOfAPlainGame,
                          &ScreenShapesTest::everyQuestion}) {
            faults += (this->*step)();
            clearStage();
        }
        return faults;
    }

    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::string tag_;
};

int ScreenShapesTest::mainMenuWithTutorial() {
    newPlayer();
    // In a split-test group that offers the first-start tutorial.
    dao::SplitTest variant;
    variant.set_testversion(SplitTest::kTestVersion);
    variant.set_uservariant(0);
    if (!serializeToFile(SplitTest::kFileName, variant)) return 1;
    SplitTest::resetSharedTestForTesting();
    SplitTestPropertiesLoader::resetSharedLoaderForTesting();
    MainMenu* menu = MainMenu::create();
    scene->addChild(menu);
    advance(2.5f);  // the buttons slid in, the tutorial's message popped up
    if (!menu->isTutorialRunning()) {
        std::fprintf(stderr, "[main menu, tutorial] the tutorial did not start\n");
        return 1;
    }
    NodeTreeCheck check("main menu, tutorial");
    check.overlay(menu->getTutorialDialog());
    check.badgeOn(menu->getNotifyPrizeBadge(), menu->getFacebookPanel());
    return check.run(scene) + shoot("main-menu-tutorial");
}

int ScreenShapesTest::mainMenuWithBestScore() {
    veteran();
    MainMenu* menu = MainMenu::create();
    scene->addChild(menu);
    advance(2.5f);
    NodeTreeCheck check("main menu");
    check.overlay(menu->getDialogs());
    check.badgeOn(menu->getNotifyPrizeBadge(), menu->getFacebookPanel());
    int faults = check.run(scene) + shoot("main-menu");
    if (!menu->getLeaderboardItem() || !menu->getLeaderboardItem()->isVisible()) {
        std::fprintf(stderr, "[main menu] no Scores button with a best score\n");
        ++faults;
    }
    // The sound and music switches are buttons too, so the check above holds
    // them to the same rules; here they must also be there to be checked.
    SoundSwitches* switches = menu->getSoundSwitches();
    if (!switches || !switches->getSoundItem()->isVisible() || !switches->getMusicItem()->isVisible()) {
        std::fprintf(stderr, "[main menu] no sound and music switches\n");
        ++faults;
    }
    return faults;
}

int ScreenShapesTest::shopWithQuestion() {
    veteran();
    ShopScreen* shop = ShopScreen::create(false);
    scene->addChild(shop);
    advance(1.f);
    KvTableView* table = shop->getTable();
    NodeTreeCheck rows("shop");
    for (unsigned row = 0; row < 4; ++row)
        if (auto* cell = dynamic_cast<ShopTableCell*>(table->cellAtIndex(row)))
            rows.alsoCheck(cell->getPriceTag(), "price tag");
    int faults = rows.run(scene) + shoot("shop");
    engine::TableViewCell* cell = table->cellAtIndex(3);
    if (!cell) return faults + 1;
    Player::sharedPlayer()->setCoins(5000);
    shop->tableCellTouched(table, cell);
    advance(0.6f);
    NodeTreeCheck question("shop, question");
    question.overlay(shop->getDialog());
    return faults + question.run(scene) + shoot("shop-question");
}

int ScreenShapesTest::gameWithHudAndPraise() {
    veteran();
    GameScreen* game = GameScreen::create();
    scene->addChild(game);
    advance(1.f);
    int faults = playFieldWalls(game);
    GameScreenUI* hud = game->getGameScreenUI();
    hud->setDistance(123456);
    hud->setMegaKickFillWithLimit(10.f, 10.f);  // the super kick is ready
    // Its red tint covers the whole screen, however tall.
    const engine::Rect tint = NodeTreeCheck::worldBox(hud->getFadeVision());
    const engine::Rect v = Layout::visibleRect();
    if (tint.getMinX() > v.getMinX() + 0.5f || tint.getMaxX() < v.getMaxX() - 0.5f ||
        tint.getMinY() > v.getMinY() + 0.5f || tint.getMaxY() < v.getMaxY() - 0.5f) {
        std::fprintf(stderr, "[game] the super-kick tint leaves part of the screen uncovered\n");
        ++faults;
    }
    Praise* praise = game->getPraise();
    // Every praise word at the top of its pulse, the widest one kept as a picture.
    const float limit = praise->getHeightLowerLimit();
    const float starts[] = {1.5f, 2.25f, 3.25f, 4.25f, 5.75f, 7.25f, 9.25f, 10.25f};
    float widest = 0.f;
    int widestLevel = 0;
    for (int level = 1; level <= 8; ++level) {
        praise->onKick();
        const float height = (starts[level - 1] * limit + 0.01f) * 32.f;
        praise->updateBallHeight(height, true);
        praise->updateBallHeight(height, false);
        advance(0.2f);
        NodeTreeCheck check("game, praise " + std::to_string(level));
        faults += check.run(scene);
        float width = NodeTreeCheck::worldBox(praise->getPraiseLabel()).size.width;
        if (width > widest) {
            widest = width;
            widestLevel = level;
        }
    }
    praise->onKick();
    const float height = (starts[widestLevel - 1] * limit + 0.01f) * 32.f;
    praise->updateBallHeight(height, true);
    praise->updateBallHeight(height, false);
    advance(0.2f);
    return faults + shoot("game");
}

int ScreenShapesTest::firstGameWithTutorial() {
    newPlayer();  // whose first game runs the tutorial
    GameScreen* game = GameScreen::create();
    scene->addChild(game);
    int faults = 0;
    // Each of the four captions, 4 s apart, once it has moved in.
    advance(1.5f);
    for (int step = 0; step < 4; ++step) {
        if (step > 0) advance(4.f);
        NodeTreeCheck check("first game, tutorial " + std::to_string(step));
        faults += check.run(scene);
        if (step == 0 || step == 2) faults += shoot("first-game-" + std::to_string(step));
    }
    return faults;
}

int ScreenShapesTest::playFieldWalls(GameScreen* game) {
    float left = 1e9f, right = -1e9f;
    for (b2Body* body = game->getWorld()->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            auto* edge = dynamic_cast<b2EdgeShape*>(f->GetShape());
            // The side walls are the upright edges.
            if (!edge || edge->m_vertex1.x != edge->m_vertex2.x) continue;
            float x = game->getWorldNode()->convertToWorldSpace(engine::Vec2(edge->m_vertex1.x * 32.f, 0)).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    const engine::Rect v = Layout::visibleRect();
    int faults = 0;
    if (left < v.getMinX() - 0.5f || right > v.getMaxX() + 0.5f) {
        std::fprintf(stderr, "[game] a side wall is off the screen: %.1f and %.1f, visible %.1f - %.1f\n", left, right,
                     v.getMinX(), v.getMaxX());
        ++faults;
    }
    if (std::abs(right - left - 320.f) > 0.5f) {
        std::fprintf(stderr, "[game] the play field is %.1f points wide, not 320\n", right - left);
        ++faults;
    }
    return faults;
}

/// The end panel of a finished game of that score, highest kick and coins,
/// after `seconds` of its animation.
EndGameNode* ScreenShapesTest::showEndPanel(GameState state, float seconds) {
    veteran();
    EndGameNode* panel = EndGameNode::create();
    scene->addChild(panel);
    state.setGameStarted(true);
    state.setGameFinished(true);
    state.setCoinsAtStart(100);
    panel->showWithGameState(&state, nullptr);
    advance(seconds);
    return panel;
}

int ScreenShapesTest::endPanelOfAHighscore() {
    GameState state;
    state.setTotalDistance(598765.f);
    state.setHighestKick(157);
    state.setBestScoreAtGameStart(100);
    state.setCoinsAtEnd(1400);
    state.setPlayingForFeatureUnlock(true);
    state.setFeatureUnlockPercentAtStart(0.3f);
    state.setFeatureUnlockPercentAtEnd(0.6f);
    // Every row, the feature bar and the highscore effects are in place.
    EndGameNode* panel = showEndPanel(state, 5.f);
    NodeTreeCheck check("end panel");
    check.overlay(panel->getDialogs());
    check.alsoCheck(panel->getUnlockNode()->getUnlockNowBadge(), "unlock-now badge");
    return check.run(scene) + shoot("end-panel");
}

int ScreenShapesTest::endPanelOfAPlainGame() {
    GameState state;
    state.setTotalDistance(12345.f);
    state.setHighestKick(88);
    state.setBestScoreAtGameStart(999999);
    state.setCoinsAtEnd(4321);
    // The three rows and the Shop button are in place.
    EndGameNode* panel = showEndPanel(state, 2.5f);
    NodeTreeCheck check("end panel, plain game");
    check.overlay(panel->getDialogs());
    return check.run(scene) + shoot("end-panel-plain");
}

dao::SocialMessage* gift(const char* name) {
    static std::vector<std::unique_ptr<dao::SocialMessage>> kept;
    kept.push_back(std::make_unique<dao::SocialMessage>());
    kept.back()->set_sendername(name);
    return kept.back().get();
}

int ScreenShapesTest::everyQuestion() {
    veteran();
    Player::sharedPlayer()->setSmileCount(4);
    if (engine::Sprite* background = engine::Sprite::create("background.png")) {
        Layout(background).centerOfRect(Layout::visibleRect()).setPosition();
        scene->addChild(background, -1);
    }
    Dialogs* dialogs = Dialogs::create();
    scene->addChild(dialogs);
    struct Question {
        const char* name;
        std::function<void()> open;
    };
    const Question questions[] = {
        {"share-login", [&] { dialogs->shareScore(12345); }},
        {"rate", [&] { dialogs->rateApp(); }},
        {"rocket-kick-unlocked", [&] { dialogs->onFeatureUnlocked(0); }},
        {"bullet-time-unlocked", [&] { dialogs->onFeatureUnlocked(1); }},
        {"like", [&] { dialogs->likeApp(); }},
        {"ask-friends", [&] { dialogs->showBuyFeature(1); }},
        {"help-friends", [&] { dialogs->showHelpFriends(); }},
        {"notify-friends", [&] { dialogs->showNotifyFriends(); }},
        {"buy-feature", [&] { dialogs->showBuyFeature(0); }},
        {"gifts", [&] { dialogs->showGrantedSmileys({gift("Annabelle"), gift("Bob")}); }},
        {"prize", [&] { dialogs->showPrize(2000); }},
        {"how-to-rate", [&] { dialogs->getHowToRate()->show(); }},
    };
    int faults = 0;
    for (const Question& q : questions) {
        q.open();
        // The pop-ups at their largest: the prize after 1 s, the rating panel's ribbon after 1.3 s.
        const std::string name = q.name;
        advance(name == "prize" ? 1.0f : name == "how-to-rate" ? 1.3f : 0.6f);
        NodeTreeCheck check(std::string("question ") + q.name);
        faults += check.run(scene);
        // Pictures of the dialogs at one size: the text lays out the same at every shape.
        if (tag_.rfind("320x480-", 0) == 0) faults += shoot(std::string("question-") + q.name);
        dialogs->getDialog()->hide();
        advance(name == "how-to-rate" ? 6.f : 1.5f);
    }
    return faults;
}

TEST_P(ScreenShapesTest, EveryScreenFits) {
    const Case c = GetParam();
    // A fresh process measures this shape's visible rectangle.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int faults = walk(c);
            engine::Director::getInstance()->setRenderer(nullptr);
            std::exit(faults == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "faults on the " << c.shape.name << " frame in " << c.language << " (see the log above)";
}

const Shape kShapes[] = {
    {"320x480", 320, 480},    {"640x960", 640, 960},     {"768x1024", 768, 1024},  {"800x1280", 800, 1280},
    {"1080x1920", 1080, 1920}, {"1080x2340", 1080, 2340}, {"1080x2400", 1080, 2400},
};
const char* const kLanguages[] = {"en", "de", "fr", "es"};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Shape& shape : kShapes)
        for (const char* language : kLanguages) cases.push_back({shape, language});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenShapesTest, ::testing::ValuesIn(allCases()), [](const auto& info) {
    std::string n = std::string(info.param.shape.name) + "_" + info.param.language;
    for (char& c : n)
        if (c == 'x') c = '_';
    return n;
});

}  // namespace
