// The main menu, the shop, a game and the end panel on the phone and tablet
// shapes of today, set up as the application start sets them up: tall
// phones show the whole 320-point play field and more sky, tablets lose a
// little height. The nodes that matter must stay inside the visible
// rectangle, and both side walls of the play field show, 320 points apart.
// Each shape runs in a process of its own, since the visible rectangle is
// measured once per process.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DesignResolutionPolicy.h"
#include "Classes/GameState.h"
#include "Classes/io/Player.h"
#include "Classes/screens/EndGameNode.h"
#include "Classes/screens/FillBar.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/GameScreenUI.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/ShopScreen.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/FacebookPanelNode.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "Classes/play/Box2dAdapter.h"
#include "ScreensFixture.h"
#include "engine/label/LabelBMFont.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "libs/kvutil/Layout.h"

namespace {

using skykick::test::ScreensFixture;

struct Shape {
    const char* name;
    int width;   // frame pixels
    int height;
};

class ScreenShapesTest : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
protected:
    /// Sets the frame up as the application start does for this frame size.
    bool attach(const Shape& shape) {
        surface_ = engine::OffscreenSurface::create(shape.width, shape.height);
        if (!surface_ || !surface_->makeCurrent()) return false;
        engine::Director* d = engine::Director::getInstance();
        surface_->attachToDirector(1.f);
        applyDesignResolutionPolicy(d);
        scene->setContentSize(d->getWinSize());
        renderer_ = engine::createRenderer(engine::RendererKind::GLES2);
        mkdir(SKYKICK_SCREENSHOT_DIR, 0755);
        return true;
    }
    bool shoot(const std::string& name) {
        engine::Director* d = engine::Director::getInstance();
        surface_->makeCurrent();
        d->setRenderer(renderer_.get());
        d->drawScene();
        d->setRenderer(nullptr);
        return surface_->savePng(std::string(SKYKICK_SCREENSHOT_DIR) + "/" + name + ".png");
    }
    /// Whether the node's box, in world space, lies inside the visible part
    /// of the screen (half a point of rounding allowed); a miss is printed.
    bool visible(const engine::Node* node, const char* what) {
        const engine::Size& s = node->getContentSize();
        engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
        engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
        engine::Rect v = Layout::visibleRect();
        constexpr float kSlack = 0.5f;
        bool inside = std::min(a.x, b.x) >= v.getMinX() - kSlack && std::max(a.x, b.x) <= v.getMaxX() + kSlack &&
                      std::min(a.y, b.y) >= v.getMinY() - kSlack && std::max(a.y, b.y) <= v.getMaxY() + kSlack;
        if (!inside)
            std::fprintf(stderr, "%s out of the visible rect (%.1f %.1f %.1f %.1f): box %.1f %.1f - %.1f %.1f\n", what,
                         v.getMinX(), v.getMinY(), v.getMaxX(), v.getMaxY(), a.x, a.y, b.x, b.y);
        return inside;
    }
    void clearStage() {
        scene->removeAllChildrenWithCleanup(true);
        engine::AutoreleasePool::getInstance().drain();
    }

    /// Runs the four screens on this shape; the number of nodes cut off.
    int walk(const Shape& shape) {
        if (!attach(shape)) return 100;
        std::string tag = std::string("shape-") + shape.name + "-";
        int cut = 0;
        Player* player = Player::sharedPlayer();
        player->setPlayedOneGame(true);
        player->setGamesPlayed(3);
        player->setBestScore(500);
        player->setCoins(400);
        player->save();

        MainMenu* menu = MainMenu::create();
        scene->addChild(menu);
        advance(2.5f);
        if (!shoot(tag + "main-menu")) ++cut;
        for (int t : {MainMenu::kPlayTag, MainMenu::kRateTag, MainMenu::kLikeTag})
            for (engine::Node* child : menu->getChildren())
                if (engine::Node* item = child->getChildByTag(t)) cut += !visible(item, "menu button");
        cut += !visible(menu->getShopItem(), "shop button");
        cut += !visible(menu->getLeaderboardItem(), "leaderboard button");
        cut += !visible(menu->getFacebookPanel(), "facebook panel");
        clearStage();

        ShopScreen* shop = ShopScreen::create(false);
        scene->addChild(shop);
        advance(1.f);
        if (!shoot(tag + "shop")) ++cut;
        cut += !visible(shop->getCoinCount(), "shop coin count");
        clearStage();

        GameScreen* game = GameScreen::create();
        scene->addChild(game);
        advance(1.f);
        game->getGameScreenUI()->setDistance(12345);
        if (!shoot(tag + "game")) ++cut;
        cut += playFieldWalls(game);
        cut += !visible(game->getGameScreenUI()->getScoreLabel(), "score label");
        cut += !visible(game->getGameScreenUI()->getFillBar(), "charge bar");
        clearStage();

        EndGameNode* panel = EndGameNode::create();
        scene->addChild(panel);
        GameState state;
        state.setGameStarted(true);
        state.setGameFinished(true);
        state.setTotalDistance(8765.f);
        state.setHighestKick(57);
        state.setBestScoreAtGameStart(100);
        state.setCoinsAtEnd(400);
        state.setPlayingForFeatureUnlock(true);
        state.setFeatureUnlockPercentAtStart(0.3f);
        state.setFeatureUnlockPercentAtEnd(0.6f);
        panel->showWithGameState(&state, nullptr);
        advance(5.f);
        if (!shoot(tag + "end-panel")) ++cut;
        cut += !visible(panel->getScoreValue(), "score value");
        cut += !visible(panel->getCoinCount(), "coins won");
        cut += !visible(panel->getNewHighscoreLabel(), "new highscore label");
        cut += !visible(panel->getShareItem(), "share button");
        clearStage();
        return cut;
    }

    /// Both side walls of the play field show, 320 points apart; faults.
    int playFieldWalls(GameScreen* game) {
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
            std::fprintf(stderr, "a side wall is off the screen: %.1f and %.1f, visible %.1f - %.1f\n", left, right,
                         v.getMinX(), v.getMaxX());
            ++faults;
        }
        if (std::abs(right - left - 320.f) > 0.5f) {
            std::fprintf(stderr, "the play field is %.1f points wide, not 320\n", right - left);
            ++faults;
        }
        return faults;
    }

    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_P(ScreenShapesTest, NothingThatMattersIsCutOff) {
    const Shape shape = GetParam();
    // A fresh process measures this shape's visible rectangle.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int cut = walk(shape);
            engine::Director::getInstance()->setRenderer(nullptr);
            std::exit(cut == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "nodes cut off on the " << shape.name << " frame (see the log above)";
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenShapesTest,
                         ::testing::Values(Shape{"320x480", 320, 480}, Shape{"640x960", 640, 960},
                                           Shape{"768x1024", 768, 1024}, Shape{"800x1280", 800, 1280},
                                           Shape{"1080x1920", 1080, 1920}, Shape{"1080x2340", 1080, 2340},
                                           Shape{"1080x2400", 1080, 2400}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == 'x') c = '_';
                             return n;
                         });

}  // namespace
