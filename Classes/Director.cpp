#include "Classes/Director.h"

#include "Classes/GameAudio.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/LoadingScreen.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/ShopScreen.h"
#include "engine/base/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "libs/kvutil/Layout.h"

namespace {
constexpr const char* kRefitKey = "refit-screen";

// The scheduler needs an owner for the retries after a resize; it lives as
// long as the process.
struct RefitRetries : engine::Ref {};
engine::Ref* refitRetries() {
    static RefitRetries* owner = new RefitRetries();
    return owner;
}

// The running menu or shop when it may be built again, else null.
BallScreenBase* refittableScreen(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<MainMenu*>(child)) return menu->isTutorialRunning() ? nullptr : menu;
        if (auto* shop = dynamic_cast<ShopScreen*>(child)) return shop->isFromTutorial() ? nullptr : shop;
    }
    return nullptr;
}
}  // namespace

Director* Director::sharedDirector() {
    static Director* instance = new Director();
    return instance;
}

Director::Director() : director_(engine::Director::getInstance()) {}

// The menus share one music loop and a game has its own; the change
// cross-fades with the screens.
void Director::startApp() {
    director_->runWithScene(LoadingScreen::scene());
    GameAudio::sharedGameAudio()->playMusic(GameAudio::Music::Menus);
}

void Director::onPlay() {
    engine::Scene* game = GameScreen::scene();
    replaceWithTransition(game);
    if (game) GameAudio::sharedGameAudio()->playMusic(GameAudio::Music::Play);
}

void Director::onGameDone() { toMenus(MainMenu::scene()); }

void Director::onBackFromShop() { toMenus(MainMenu::scene()); }

void Director::onBackFromGame() { toMenus(MainMenu::scene()); }

void Director::onShop() { toMenus(ShopScreen::scene(false)); }

void Director::onLoadDone() { toMenus(MainMenu::scene()); }

void Director::onShopFromTutorial() { toMenus(ShopScreen::scene(true)); }

void Director::toMenus(engine::Scene* scene) {
    replaceWithTransition(scene);
    if (scene) GameAudio::sharedGameAudio()->playMusic(GameAudio::Music::Menus);
}

void Director::replaceWithTransition(engine::Scene* scene) {
    // A screen whose building failed gives no scene: stay where we are.
    if (!scene) return;
    director_->replaceScene(engine::TransitionCrossFade::create(kTransitionSeconds, scene));
}

void Director::onFrameResized() {
    if (refitRunningScreen()) return;
    engine::Scheduler* scheduler = director_->getScheduler();
    engine::Ref* owner = refitRetries();
    scheduler->schedule(
        [this, scheduler, owner](float) {
            if (refitRunningScreen()) scheduler->unschedule(kRefitKey, owner);
        },
        owner, 0.f, false, kRefitKey);
}

bool Director::refitRunningScreen() {
    engine::Scene* running = director_->getRunningScene();
    if (!running) return true;
    // A dialog is answered at the layout it was shown in, and a change of
    // screen ends before the screen it leads to is looked at.
    if (director_->hasPendingScene() || dynamic_cast<engine::TransitionScene*>(running) ||
        director_->getTouchDispatcher()->hasModal())
        return false;
    BallScreenBase* screen = refittableScreen(running);
    if (!screen || screen->getLaidOutFor() == Layout::visibleRect()) return true;
    // At once, with no cross-fade: the window already shows the new size.
    engine::Scene* scene = dynamic_cast<ShopScreen*>(screen) ? ShopScreen::scene(false) : MainMenu::scene();
    director_->replaceScene(scene);
    return true;
}
