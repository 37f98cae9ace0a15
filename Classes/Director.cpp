#include "Classes/Director.h"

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

void Director::startApp() { director_->runWithScene(LoadingScreen::scene()); }

void Director::onPlay() { replaceWithTransition(GameScreen::scene()); }

void Director::onGameDone() { replaceWithTransition(MainMenu::scene()); }

void Director::onBackFromShop() { replaceWithTransition(MainMenu::scene()); }

void Director::onBackFromGame() { replaceWithTransition(MainMenu::scene()); }

void Director::onShop() { replaceWithTransition(ShopScreen::scene(false)); }

void Director::onLoadDone() { replaceWithTransition(MainMenu::scene()); }

void Director::onShopFromTutorial() { replaceWithTransition(ShopScreen::scene(true)); }

void Director::replaceWithTransition(engine::Scene* scene) {
    // A screen whose building failed gives no scene: stay where we are.
    if (!scene) return;
    director_->replaceScene(engine::TransitionCrossFade::create(kTransitionSeconds, scene));
}
