/*
 * Builds a number and an icon as two children and sizes the node to hold both. The style picks the
 * icon and font once, in init; after that setCoinCount does the work, rewriting the text, resizing
 * the node to the new text and placing label and icon inside it.
 */
#include "Classes/screens/nodes/CoinCount.h"

#include <algorithm>

#include "Classes/screens/SafeNodes.h"
#include "engine/label/LabelBMFont.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Formatting.h"
#include "libs/kvutil/Layout.h"

namespace {
// Gap between the number and the icon, points.
constexpr float kIconGap = 10.f;
}  // namespace

CoinCount* CoinCount::create(CoinCountStyleTag style, int value, const std::string& suffix) {
    auto* count = new CoinCount();
    if (!count->init(style, value, suffix)) {
        delete count;
        return nullptr;
    }
    count->autorelease();
    return count;
}

bool CoinCount::init(CoinCountStyleTag style, int value, const std::string& suffix) {
    if (!Node::init()) return false;
    style_ = style;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    suffix_ = suffix;

    const char* icon = "coin-medium.png";
    const char* font = "marker-felt-36.fnt";
    // Medium has no case of its own: it and unknown values keep the two defaults above.
    switch (style) {
        case kCoinCountSmall:
        case kCoinCountSmallIconFirst:
            icon = "coin-small-icon.png";
            font = "marker-felt-24.fnt";
            break;
        case kCoinCountSmiley:
            icon = "smiley.png";
            font = "marker-felt-24.fnt";
            break;
        default:
            break;
    }
    icon_ = spriteOrEmpty(icon);
    icon_->setPosition(kvMidpoint(icon_->getContentSize()));
    addChild(icon_);
    // The label starts empty because setCoinCount fills it. That call reads style_, suffix_, icon_
    // and label_, so it has to come last.
    label_ = bitmapLabel("", font);
    addChild(label_);
    setCoinCount(value);
    return true;
}

void CoinCount::setCoinCount(int value) {
    label_->setString(std::to_string(value) + suffix_);
    const engine::Size& iconSize = icon_->getContentSize();
    const engine::Size& labelSize = label_->getContentSize();
    // A 50-point label and a 30-point icon give a width of 50 + 10 + 30 = 90.
    setContentSize(engine::Size(iconSize.width + labelSize.width + kIconGap,
                                std::max(iconSize.height, labelSize.height)));
    engine::Rect r(engine::Vec2(0, 0), getContentSize());
    // The label is placed first in both branches, since the icon is positioned relative to it.
    if (style_ == kCoinCountSmallIconFirst) {
        Layout(label_).alignRightSideWith(r, 0).verticalCenterOf(r, 0).setPosition();
        Layout(icon_).leftOf(label_, kIconGap).verticalCenterOf(r, 0).setPosition();
    } else {
        Layout(label_).alignLeftSideWith(r, 0).verticalCenterOf(r, 0).setPosition();
        Layout(icon_).rightOf(label_, kIconGap).verticalCenterOf(r, 0).setPosition();
    }
}
