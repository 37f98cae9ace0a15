#include "Classes/screens/MainMenu.h"

#include "Classes/Director.h"
#include "Classes/screens/nodes/ShopBadge.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"

engine::Scene* MainMenu::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainMenu* layer = MainMenu::create()) scene->addChild(layer);
    return scene;
}

bool MainMenu::init() {
    if (!Layer::init()) return false;
    engine::Rect visible = Layout::visibleRect();
    if (engine::Sprite* background = engine::Sprite::create("background.png")) {
        Layout(background).centerOfRect(visible).setPosition();
        addChild(background);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    if (engine::Sprite* playImage = engine::Sprite::create("play-button.png")) {
        auto* play = engine::MenuItemSprite::create(playImage, nullptr, this, &MainMenu::onPlay);
        play->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        Layout(play).centerInVisible(0, 20).setPosition();
        menu->addChild(play);
        if (engine::Sprite* shopImage = engine::Sprite::create("shop-button.png")) {
            auto* shop = engine::MenuItemSprite::create(shopImage, nullptr, this, &MainMenu::onShop);
            shop->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            Layout(shop).belowOf(play, 20).horizontalCenterOf(visible, 0).setPosition();
            menu->addChild(shop);
            ShopBadge::createWithShopButton(shop);
        }
    }
    addChild(menu);
    return true;
}

void MainMenu::onPlay(engine::Ref*) { Director::sharedDirector()->onPlay(); }

void MainMenu::onShop(engine::Ref*) { Director::sharedDirector()->onShop(); }
