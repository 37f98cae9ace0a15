/*
 * Builds a counter badge and hangs it on a button. Init makes the picture, then the label, fills
 * in the count from the shared inventory and player, and last places the badge and adds it to the
 * button. Later changes of coins show only when updateWithCount is called again.
 */
#include "Classes/screens/nodes/ShopBadge.h"

#include <cstdio>
#include <new>

#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/screens/SafeNodes.h"
#include "engine/label/LabelBMFont.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"

namespace {
// Share of the badge that lies over the button.
constexpr float kOverlap = 0.75f;
// The digits sit a little low in the badge's circle.
constexpr float kCountDrop = -3.f;
}  // namespace

ShopBadge* ShopBadge::createWithShopButton(engine::Node* button) {
    ShopBadge* badge = new (std::nothrow) ShopBadge();
    if (badge && badge->initWithShopButton(button)) {
        badge->autorelease();
        return badge;
    }
    delete badge;
    return nullptr;
}

bool ShopBadge::initWithShopButton(engine::Node* button) {
    if (!Node::init() || !button) return false;
    engine::Sprite* picture = spriteOrEmpty("badge.png");
    setContentSize(picture->getContentSize());
    Layout(picture).centerIn(getContentSize()).setPosition();
    addChild(picture);

    countLabel_ = bitmapLabel("", "marker-felt-20.fnt");
    addChild(countLabel_);

    // Needs the content size and countLabel_ set above, since it centres the label in the badge.
    updateWithCount(
        BallInventory::sharedInventory()->getNumberOfBuyableTypesWithCoins(Player::sharedPlayer()->getCoins()));

    // The rectangle starts at (0, 0) because the badge's position is in the space of the button,
    // its parent.
    engine::Rect buttonRect(engine::Vec2(0, 0), button->getContentSize());
    const engine::Size& size = getContentSize();
    Layout(this)
        .aboveOf(buttonRect, -static_cast<int>(size.width * kOverlap))
        .rightOf(buttonRect, -(size.height * kOverlap))
        .setPosition();
    button->addChild(this);
    return true;
}

void ShopBadge::updateWithCount(int count) {
    if (count < 1) {
        setVisible(false);
        return;
    }
    setVisible(true);
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    countLabel_->setString(text);
    engine::Rect own(engine::Vec2(0, 0), getContentSize());
    // Repeated on each update, as the label's width changes with its digits, say from 9 to 10.
    Layout(countLabel_).verticalCenterOf(own, kCountDrop).horizontalCenterOf(own, 0).setPosition();
}
