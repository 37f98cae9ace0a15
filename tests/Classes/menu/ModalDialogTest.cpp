// An open dialog owns the screen: on every screen that shows one, a tap on
// each of its drawn buttons answers only the dialog, a tap on its text does
// nothing at all, and the Back key answers it instead of the screen behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/io/DaoRecords.h"
#include "Classes/io/Player.h"
#include "Classes/play/Ball.h"
#include "Classes/play/Box2dAdapter.h"
#include "Classes/play/Control.h"
#include "Classes/screens/Dialogs.h"
#include "Classes/screens/EndGameNode.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/ShopScreen.h"
#include "Classes/screens/ShopTableCell.h"
#include "Classes/screens/TouchAnywhereMenu.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "MenuFixture.h"
#include "engine/label/LabelTTF.h"
#include "engine/menu/Modal.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/nodes/KvTableView.h"

namespace {

using skykick::test::MenuFixture;
using engine::Vec2;

enum class Screen { MenuWithBest, MenuWithoutBest, Shop, Game, EndPanel };
enum class Question { Rate, Like, HelpFriends, Gift, Purchase, GoBack, ShareLogin, BuyFeature, FeatureUnlocked };

struct DialogCase {
    const char* name;
    Screen screen;
    Question question;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

class ModalDialogTest : public MenuFixture, public ::testing::WithParamInterface<DialogCase> {
protected:
    /// Builds the screen of the case and lets it settle.
    void buildScreen() {
        const DialogCase& c = GetParam();
        returningPlayer(c.screen == Screen::MenuWithoutBest ? 0 : 1000);
        Player::sharedPlayer()->setCoins(100000);  // every upgrade is offered
        Player::sharedPlayer()->save();
        switch (c.screen) {
            case Screen::MenuWithBest:
            case Screen::MenuWithoutBest:
                mainMenu = show(MainMenu::create());
                advance(2.f);
                break;
            case Screen::Shop:
                shop = show(ShopScreen::create(false));
                advance(0.2f);
                break;
            case Screen::Game:
            case Screen::EndPanel:
                game = show(GameScreen::create());
                advance(0.1f);
                game->onBallHit(Vec2(0, 10));  // the first kick starts the game
                advance(0.1f);
                if (c.screen == Screen::EndPanel) {
                    game->gameDone();
                    advance(6.f);
                    ASSERT_TRUE(game->getTouchAnywhereMenu()->isVisible());
                }
                break;
        }
    }

    Dialogs* dialogs() {
        if (mainMenu) return mainMenu->getDialogs();
        return game->getEndGameNode()->getDialogs();
    }

    /// Opens the case's question the way the screen does, and waits for the
    /// pop-in to end.
    YesNoDialog* openQuestion() {
        switch (GetParam().question) {
            case Question::Rate: dialogs()->rateApp(); break;
            case Question::Like: dialogs()->likeApp(); break;
            case Question::HelpFriends: dialogs()->showHelpFriends(); break;
            case Question::Gift: {
                dao::SocialMessage gift;
                gift.set_sendername("Ann");
                dialogs()->showGrantedSmileys({&gift});
                break;
            }
            case Question::Purchase:
                shop->tableCellTouched(shop->getTable(), shop->getTable()->cellAtIndex(purchaseRow));
                break;
            case Question::GoBack: touches()->backKey(); break;
            case Question::ShareLogin: dialogs()->shareScore(1234); break;
            case Question::BuyFeature: dialogs()->showBuyFeature(0); break;
            case Question::FeatureUnlocked: dialogs()->onFeatureUnlocked(0); break;
        }
        advance(0.6f);
        YesNoDialog* dialog = shop ? shop->getDialog() : game && GetParam().question == Question::GoBack
                                                             ? game->getBackDialog()
                                                             : dialogs()->getDialog();
        EXPECT_TRUE(dialog->isDialogShown());
        return dialog;
    }

    /// A shop row that does not lie under the dialog's text, so a tap that
    /// leaked through would open another question.
    void choosePurchaseRow(const Vec2& text) {
        for (unsigned type = 0; type < 4; ++type) {
            engine::Node* cell = shop->getTable()->cellAtIndex(type);
            engine::Rect box(cell->convertToWorldSpace(Vec2(0, 0)), cell->getContentSize());
            if (!box.containsPoint(text)) {
                purchaseRow = type;
                return;
            }
        }
    }

    /// What the screen behind the dialog did; the same before and after a
    /// tap that only the dialog may see.
    struct Behind {
        engine::Scene* running = nullptr;
        size_t leaderboardCalls = 0;
        size_t exitCalls = 0;
        int kicks = 0;
        bool controlTouching = false;
        bool touchAnywherePressed = false;
        bool operator==(const Behind& o) const {
            return running == o.running && leaderboardCalls == o.leaderboardCalls &&
                   exitCalls == o.exitCalls && kicks == o.kicks && controlTouching == o.controlTouching &&
                   touchAnywherePressed == o.touchAnywherePressed;
        }
    };
    Behind behind() {
        advance(1.f / 60);  // a scene change takes effect on the next frame
        Behind b;
        b.running = engine::Director::getInstance()->getRunningScene();
        b.leaderboardCalls = bridge.callsStartingWith("KvScoreloop").size();
        b.exitCalls = bridge.callsStartingWith("SupportMenu showExit").size();
        if (game) {
            b.kicks = game->getGameState().getKicks();
            b.controlTouching = game->getControl()->isTouching();
            b.touchAnywherePressed = game->getTouchAnywhereMenu()->isPressed();
        }
        return b;
    }

    MainMenu* mainMenu = nullptr;
    ShopScreen* shop = nullptr;
    GameScreen* game = nullptr;
    unsigned purchaseRow = 0;
};

TEST_P(ModalDialogTest, EveryTapOnAnOpenDialogReachesOnlyTheDialog) {
    buildScreen();
    if (HasFatalFailure()) return;
    if (shop) {
        choosePurchaseRow(centreOf(shop->getDialog()->getTextLabel()));
    }
    YesNoDialog* dialog = openQuestion();
    const bool leavesOnYes = GetParam().question == Question::GoBack;

    // The points a player may tap: the text first, then each drawn button,
    // the one that may leave the screen last.
    struct Point {
        std::string what;
        Vec2 at;
        bool answers;
    };
    std::vector<Point> points{{"text", centreOf(dialog->getTextLabel()), false}};
    if (game && GetParam().question == Question::GoBack) {
        // The ball stands still behind the box while the game is paused.
        const Vec2 box = centreOf(dialog->getBackground());
        const Vec2 world = box - game->getWorldNode()->getPosition();
        game->getBall()->getBody()->SetTransform(physics::toMeters(world), 0);
        game->updateBodies();
        points.push_back({"ball behind the box", box, false});
    }
    if (dialog->getStyle() == YesNoDialog::kStyleYesNo) {
        points.push_back({"No", centreOf(dialog->getNoItem()), true});
        points.push_back({"Yes", centreOf(dialog->getYesItem()), true});
    } else {
        points.push_back({"OK", centreOf(dialog->getOkItem()), true});
    }

    for (const Point& point : points) {
        SCOPED_TRACE(point.what);
        if (!dialog->isDialogShown()) dialog = openQuestion();
        const int question = dialog->getTag();
        const Behind before = behind();
        tapAt(point.at);
        EXPECT_EQ(dialog->isDialogShown(), !point.answers);
        EXPECT_EQ(dialog->getTag(), question);
        if (point.what == "Yes" && leavesOnYes) {
            EXPECT_NE(behind().running, before.running);
            continue;
        }
        const Behind after = behind();
        EXPECT_TRUE(after == before) << "the screen behind the dialog reacted";
        advance(0.3f);
    }
}

TEST_P(ModalDialogTest, TheBackKeyAnswersTheOpenDialog) {
    buildScreen();
    if (HasFatalFailure()) return;
    YesNoDialog* dialog = openQuestion();
    const Behind before = behind();
    touches()->backKey();
    EXPECT_FALSE(dialog->isDialogShown());
    // Answered as No (or OK): nothing else happens, the screen stays.
    EXPECT_TRUE(behind() == before);
    if (GetParam().question == Question::GoBack) {
        EXPECT_FALSE(game->isPaused());
    }
    // With the dialog closed, the next touch and Back key reach the screen again.
    advance(0.3f);
    EXPECT_FALSE(dialog->getModal()->isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ModalDialogTest,
    ::testing::Values(DialogCase{"MenuRate", Screen::MenuWithBest, Question::Rate},
                      DialogCase{"MenuLike", Screen::MenuWithBest, Question::Like},
                      DialogCase{"MenuHelpFriends", Screen::MenuWithBest, Question::HelpFriends},
                      DialogCase{"MenuGift", Screen::MenuWithBest, Question::Gift},
                      DialogCase{"NoBestRate", Screen::MenuWithoutBest, Question::Rate},
                      DialogCase{"NoBestLike", Screen::MenuWithoutBest, Question::Like},
                      DialogCase{"NoBestHelpFriends", Screen::MenuWithoutBest, Question::HelpFriends},
                      DialogCase{"NoBestGift", Screen::MenuWithoutBest, Question::Gift},
                      DialogCase{"ShopPurchase", Screen::Shop, Question::Purchase},
                      DialogCase{"GameGoBack", Screen::Game, Question::GoBack},
                      DialogCase{"EndShareLogin", Screen::EndPanel, Question::ShareLogin},
                      DialogCase{"EndBuyFeature", Screen::EndPanel, Question::BuyFeature},
                      DialogCase{"EndFeatureUnlocked", Screen::EndPanel, Question::FeatureUnlocked}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
