#include "Classes/Director.h"

#include "Classes/GameAudio.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/LoadingScreen.h"
#include "Classes/screens/MainMenu.h"
#include "Classes/screens/ShopScreen.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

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
