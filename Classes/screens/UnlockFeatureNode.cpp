/*
 * Builds a progress box once, in `initAsUnlockFeatureNode`, and afterwards only changes its fill,
 * its opacity and the badge's visibility. The parts are laid out as a chain, so their order
 * matters: the icon sits at a fixed place, the title is placed from the icon, the bar from the
 * title and the fill from the bar. Progress is the width of the fill's texture rectangle, which
 * `setFill` changes at once and `animateFillTo` over time, both through `fillWidthFor`. An endless
 * action scrolls the fill independently of that width.
 */
#include "Classes/screens/UnlockFeatureNode.h"

#include <new>

#include "Classes/io/Player.h"
#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/nodes/ButtonFaces.h"
#include "Classes/screens/nodes/ButtonLabel.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/LabelBMFont.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"
#include "libs/kvutil/nodes/OffsetXBy.h"
#include "libs/kvutil/nodes/TextureWidthTo.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
// Where the icon sits in the box, as in the shop's rows.
const engine::Rect kIconRect(7, 7, 55, 55);
// Used twice: as the gap between icon and title, and as the space kept free at the title's right
// end.
constexpr float kTitleRightOfIcon = 10.f;
constexpr float kBarBelowTitle = 10.f;
// The fill sits inside the bar's one-point border.
constexpr float kBarBorder = 1.f;
// Negative, so the badge's bottom edge lies 26 points below the box's.
constexpr float kBadgeHang = -26.f;
// The badge squashes and stretches by this many points each second.
constexpr float kBadgePulsePoints = 3.f;
// The sticker's words: 10-point white letters outlined in its dark red.
constexpr float kBadgeTextSize = 10.f;
constexpr float kBadgeTextMargin = 2.f;
const engine::Color3B kBadgeOutline(0x5C, 0x17, 0x15);
constexpr float kBadgePulseSeconds = 1.f;
}  // namespace

UnlockFeatureNode* UnlockFeatureNode::create(int index) {
    UnlockFeatureNode* node = new (std::nothrow) UnlockFeatureNode();
    if (node && node->initAsUnlockFeatureNode(index)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool UnlockFeatureNode::initAsUnlockFeatureNode(int index) {
    // The one failure that is reported. It comes before any child is added, so `create` has only
    // the bare node to delete.
    if (!initWithFile("shop-item-background.png")) return false;

    icon_ = spriteOrEmpty(Player::sharedPlayer()->spriteNameFromeFeatureIndex(index));
    Layout(icon_).centerOfRect(kIconRect).setPosition();
    addChild(icon_);

    // Every index other than bullet time gets the rocket kick title.
    title_ = bitmapLabel(LocalizedString(index == Player::kBulletTime ? "Bullet Time Unlock!" : "Rocket Kick Unlock!"),
                         "marker-felt-20.fnt");
    // A long title shrinks to the room between the icon and the node's right side.
    const float titleLeft = icon_->getPositionX() + icon_->getContentSize().width / 2 + kTitleRightOfIcon;
    // With a 55-point icon centred at x 34.5, the title starts at 34.5 + 27.5 + 10 = 72; in a box
    // 300 wide that leaves 300 - 72 - 10 = 218 points.
    const engine::Rect titleRoom(titleLeft, 0, getContentSize().width - titleLeft - kTitleRightOfIcon,
                                 getContentSize().height);
    title_->setScale(Layout::fitScale(title_, titleRoom, 0));
    Layout(title_).alignTopWith(icon_, 0).rightOf(icon_, kTitleRightOfIcon).setPosition();
    addChild(title_);

    fillBackground_ = spriteOrEmpty("unlock-fill-background.png");
    Layout(fillBackground_).alignLeftSideWith(title_, 0).belowOf(title_, kBarBelowTitle).setPosition();
    addChild(fillBackground_);

    fill_ = KvRepeatableSprite::create("unlock-fill.png");
    // Without its picture the bar still gets an empty fill, because `setFill` and `animateFillTo`
    // use `fill_` without a null check.
    if (!fill_) {
        fill_ = new KvRepeatableSprite();
        fill_->init();
        fill_->autorelease();
    }
    // Anchored at its left edge, the fill grows and shrinks only on the right and stays against
    // the bar's left border.
    fill_->setAnchorPoint(engine::Vec2(0, 0.5f));
    int scroll = static_cast<int>(Layout::visibleRect().size.width);
    fill_->runAction(engine::RepeatForever::create(OffsetXBy::create(kFillScrollSeconds, scroll)));
    Layout(fill_).alignTopWith(fillBackground_, kBarBorder).alignLeftSideWith(fillBackground_, kBarBorder).setPosition();
    addChild(fill_);

    unlockNow_ = spriteOrEmpty("unlock-now.png");
    // Children are placed in the node's own coordinates, so the box is taken as a rectangle from
    // (0, 0) and not from the node's position.
    engine::Rect own(engine::Vec2(0, 0), getContentSize());
    Layout(unlockNow_).alignBottomWith(own, kBadgeHang).alignRightSideWith(own, 0).setPosition();
    addChild(unlockNow_);
    const engine::Size& badge = unlockNow_->getContentSize();
    // The sticker's words on up to two lines, shrunk to the sticker.
    unlockNowLabel_ = ButtonLabel::create(LocalizedString(kUnlockNowWord), kBadgeTextSize, kBadgeOutline,
                                          badge.width - 2 * kBadgeTextMargin);
    if (unlockNowLabel_) {
        const engine::Rect sticker(0, 0, badge.width, badge.height);
        unlockNowLabel_->setScale(Layout::fitScale(unlockNowLabel_, sticker, kBadgeTextMargin));
        Layout(unlockNowLabel_).centerOfRect(sticker).setPosition();
        // As the badge's child, the label pulses and hides together with it.
        unlockNow_->addChild(unlockNowLabel_);
    }
    // A badge without a size would make the divisions below divide by zero, so it gets no pulse.
    if (badge.width > 0 && badge.height > 0) {
        // Turns the points into shares of each side. A 60 by 30 badge gives 0.05 and 0.1, so it
        // swings between 57 by 33 and 63 by 27 points.
        float ex = kBadgePulsePoints / badge.width;
        float ey = kBadgePulsePoints / badge.height;
        unlockNow_->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::EaseSineOut::create(engine::ScaleTo::create(kBadgePulseSeconds, 1 - ex, 1 + ey)),
            engine::EaseSineOut::create(engine::ScaleTo::create(kBadgePulseSeconds, 1 + ex, 1 - ey)),
        })));
    }
    return true;
}

void UnlockFeatureNode::hideUnlock() { unlockNow_->setVisible(false); }

// Hands the value to each part by name; a part added to the node later needs its own line here.
// The label's check also matters after building, since the badge can be without words.
void UnlockFeatureNode::setOpacity(uint8_t opacity) {
    Sprite::setOpacity(opacity);
    // Called by the sprite's own building, before the parts exist.
    if (fillBackground_) fillBackground_->setOpacity(opacity);
    if (fill_) fill_->setOpacity(opacity);
    if (icon_) icon_->setOpacity(opacity);
    if (title_) title_->setOpacity(opacity);
    if (unlockNow_) unlockNow_->setOpacity(opacity);
    if (unlockNowLabel_) unlockNowLabel_->setOpacity(opacity);
}

// A bar 202 points wide has 200 inside its borders, so 0.25 gives 50. Nothing clamps `fraction`:
// above 1 the fill would run past the bar.
float UnlockFeatureNode::fillWidthFor(float fraction) const {
    return (fillBackground_->getContentSize().width - 2 * kBarBorder) * fraction;
}

void UnlockFeatureNode::setFill(float fraction) {
    const engine::Rect& rect = fill_->getTextureRect();
    // Only the width changes. The origin is kept, so setting the progress does not make the
    // scrolling texture jump.
    fill_->setTextureRect(engine::Rect(rect.origin, engine::Size(fillWidthFor(fraction), rect.size.height)));
}

void UnlockFeatureNode::animateFillTo(float duration, float fraction) {
    // The target is cut to whole points: 66.6 becomes 66, where `setFill` would keep 66.6.
    fill_->runAction(TextureWidthTo::create(duration, static_cast<int>(fillWidthFor(fraction))));
}
