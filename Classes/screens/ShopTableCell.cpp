/*
 * Builds one shop row with all its parts up front and afterwards only changes what they show, so
 * the table can reuse it for another upgrade. The setters switch holes and tag on or off and
 * replace texts and picture. Price and icon are centred again after a change because their sizes
 * vary, while the description hangs from its left edge and stays put. A reused row keeps old
 * values until each setter has been called.
 */
#include "Classes/screens/ShopTableCell.h"

#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/SpriteFilenameForItem.h"
#include "engine/label/LabelBMFont.h"
#include "engine/label/LabelTTF.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Formatting.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/Style.h"

namespace {
/// Where the icon sits on the row's background.
const engine::Rect kIconRect(7, 7, 55, 55);
constexpr float kHolesY = 45.f;
constexpr float kFirstHoleX = 65.f;
constexpr uint8_t kFillOpacity = 190;
const engine::Color3B kFillColor(233, 255, 52);
constexpr float kDescriptionLeft = 66.f;
constexpr float kDescriptionBottom = 10.f;
/// The coin tag sticks out over the top right corner.
constexpr float kPriceTagTop = -5.f;
constexpr float kPriceTagRight = -20.f;
constexpr float kPriceTagScreenMargin = 2.f;
constexpr float kPriceFontSize = 18.f;
}  // namespace

bool ShopTableCell::init() {
    if (!TableViewCell::init()) return false;
    background_ = spriteOrEmpty("shop-item-background.png");
    addChild(background_);
    // A first size taken from the background; the width is replaced by the screen's further down.
    setContentSize(background_->getContentSize());
    const engine::Size backgroundSize = background_->getContentSize();
    const engine::Rect backgroundRect(0, 0, backgroundSize.width, backgroundSize.height);

    icon_ = spriteOrEmpty(spriteFilenameForItem(0));
    Layout(icon_).centerOfRect(kIconRect).setPosition();
    background_->addChild(icon_);

    float x = kFirstHoleX;
    for (int i = 0; i < kMaxLevelHoles; ++i) {
        engine::Sprite* hole = spriteOrEmpty("shop-item-level-hole.png");
        engine::Sprite* fill = spriteOrEmpty("shop-item-level-hole-fill.png");
        float width = hole->getContentSize().width;
        // Positions are centres, so the first hole moves right by half its width. With holes 20
        // wide the centres are at 75, 94, 113 and so on.
        if (i == 0) x += width / 2;
        hole->setPosition(engine::Vec2(x, kHolesY));
        fill->setPosition(engine::Vec2(x, kHolesY));
        fill->setOpacity(kFillOpacity);
        fill->setColor(kFillColor);
        fill->setVisible(false);
        background_->addChild(hole);
        // Added after its hole at the same spot, so the fill is drawn on top of it.
        background_->addChild(fill);
        holes_.push_back(hole);
        fills_.push_back(fill);
        // Neighbouring holes share one point.
        x += width - 1;
    }

    // The sample text gives the label a height to align by. setDescription later swaps the text
    // without a new layout.
    description_ = bitmapLabel("Item, lasts 10 sec", "marker-felt-20.fnt");
    description_->setAnchorPoint(engine::Vec2(0, 0.5f));
    Layout(description_)
        .alignLeftSideWith(backgroundRect, kDescriptionLeft)
        .alignBottomWith(backgroundRect, kDescriptionBottom)
        .setPosition();
    background_->addChild(description_);

    priceTag_ = spriteOrEmpty("shop-item-coins.png");
    priceTag_->setVisible(false);
    background_->addChild(priceTag_);
    Layout(priceTag_)
        .alignTopWith(backgroundRect, kPriceTagTop)
        .alignRightSideWith(backgroundRect, kPriceTagRight)
        .setPosition();
    priceLabel_ = engine::LabelTTF::create("", Style::sharedStyle()->getFont(0), kPriceFontSize);
    priceTag_->addChild(priceLabel_);
    centerPriceLabel();

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The row takes the full screen width, so the background is centred in it rather than placed
    // at its left edge.
    setContentSize(engine::Size(visible.width, backgroundSize.height));
    Layout(background_)
        .centerOfRect(engine::Rect(0, 0, visible.width, backgroundSize.height))
        .setPosition();
    // The tag sticks out at the row's top right, but never past the screen's
    // side: the row is as wide as the screen, centred on the background.
    const float sideRoom = (visible.width - backgroundSize.width) / 2;
    // The limits are in the background's coordinates. With a screen of 320 and a background of
    // 300, the screen runs from -10 to 310. The tag's right edge, first set to 320, is pulled back
    // to 308. The tall rectangle leaves the tag free to stick out above the row.
    Layout(priceTag_)
        .keepInside(engine::Rect(-sideRoom, -backgroundSize.height, visible.width, 3 * backgroundSize.height),
                    kPriceTagScreenMargin)
        .setPosition();
    return true;
}

// The label is a child of the tag, so it is centred in the tag's own space, which starts at (0,
// 0).
void ShopTableCell::centerPriceLabel() {
    const engine::Size tag = priceTag_->getContentSize();
    Layout(priceLabel_).centerOfRect(engine::Rect(0, 0, tag.width, tag.height)).setPosition();
}

void ShopTableCell::setPrice(int price) {
    priceTag_->setVisible(true);
    priceLabel_->setString(formatPriceWithSpace(price));
    // The new text may have another width, so the old position would leave it off centre.
    centerPriceLabel();
}

void ShopTableCell::hidePrice() {
    priceTag_->setVisible(false);
}

// Goes over all seven holes, so nothing remains from a row's former use. With activeLevel 2 and
// count 5, fills 0 to 2 and holes 0 to 4 show; -1 shows no fill. Fills are not checked against
// count, so activeLevel must stay below it.
void ShopTableCell::setActiveHole(int activeLevel, int count) {
    for (int j = 0; j < kMaxLevelHoles; ++j) {
        fills_[static_cast<size_t>(j)]->setVisible(activeLevel >= j);
        holes_[static_cast<size_t>(j)]->setVisible(j < count);
    }
}

// If the picture cannot be changed, the icon keeps its place.
void ShopTableCell::setBonusType(int type) {
    // The icons are not all the same size: show the whole new picture.
    if (!icon_->setPicture(spriteFilenameForItem(type))) return;
    Layout(icon_).centerOfRect(kIconRect).setPosition();
}

void ShopTableCell::setDescription(const std::string& text) {
    description_->setString(text);
}
