#include "Classes/screens/ShopScreen.h"

#include <new>

#include "Classes/Director.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"

ShopScreen* ShopScreen::create(bool fromTutorial) {
    ShopScreen* shop = new (std::nothrow) ShopScreen();
    if (shop && shop->init(fromTutorial)) {
        shop->autorelease();
        return shop;
    }
    delete shop;
    return nullptr;
}

engine::Scene* ShopScreen::scene(bool fromTutorial) {
    engine::Scene* scene = engine::Scene::create();
    if (ShopScreen* layer = ShopScreen::create(fromTutorial)) scene->addChild(layer);
    return scene;
}

bool ShopScreen::init(bool fromTutorial) {
    if (!Layer::init()) return false;
    fromTutorial_ = fromTutorial;
    setKeypadEnabled(true);
    engine::Rect visible = Layout::visibleRect();
    if (engine::Sprite* background = engine::Sprite::create("background.png")) {
        Layout(background).centerOfRect(visible).setPosition();
        addChild(background);
    }
    if (engine::Sprite* backImage = engine::Sprite::create("back-btn.png")) {
        auto* back = engine::MenuItemSprite::create(backImage, nullptr, this, &ShopScreen::onBack);
        back->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        Layout(back).alignLeftSideWith(visible, 10).alignTopWith(visible, 10).setPosition();
        engine::Menu* menu = engine::Menu::createWithItem(back);
        menu->setPosition(engine::Vec2(0, 0));
        addChild(menu);
    }
    return true;
}

void ShopScreen::keyBackClicked() { onBack(nullptr); }

void ShopScreen::onBack(engine::Ref*) { Director::sharedDirector()->onBackFromShop(); }
