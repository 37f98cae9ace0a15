#include "Classes/screens/FillBar.h"

#include <algorithm>
#include <cmath>

#include "Classes/screens/SafeNodes.h"
#include "engine/sprite/Sprite.h"
#include "engine/label/LabelBMFont.h"
#include "libs/kvutil/Layout.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
const char* const kTitleFont = "impact-32.fnt";
const engine::Color3B kTitleColor(0xFF, 0xE2, 0x7A);
// The title's letters at most 14 points high (the font is drawn at 32).
constexpr float kTitleScale = 14.f / 32.f;
constexpr float kTitleGap = 2.f;
constexpr float kTitleSide = 8.f;
}  // namespace

bool FillBar::init() {
    if (!Node::init()) return false;
    background_ = spriteOrEmpty("fill-bck.png");
    setContentSize(background_->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    Layout(background_).centerIn(getContentSize()).setPosition();
    addChild(background_);

    fill_ = spriteOrEmpty("fill-fill.png");
    fill_->setAnchorPoint(engine::Vec2(0, 0));
    fill_->setPosition(engine::Vec2(kFillOffsetX, kFillOffsetY));
    fill_->setScaleX(0);
    addChild(fill_);

    // "SUPER KICK" in the band above the fill's groove, in the player's
    // language, as large as the band allows.
    title_ = bitmapLabel(LocalizedString("SUPER KICK"), kTitleFont);
    title_->setColor(kTitleColor);
    const engine::Size& bar = getContentSize();
    const float bandBottom = kFillOffsetY + fill_->getContentSize().height + kTitleGap;
    const engine::Rect band(kTitleSide, bandBottom, bar.width - 2 * kTitleSide, bar.height - bandBottom - kTitleGap);
    title_->setScale(Layout::fitScale(title_, band, 0, kTitleScale));
    Layout(title_).centerOfRect(band).setPosition();
    addChild(title_);
    return true;
}

void FillBar::setFillPercent(float percent) {
    // A charge over a zero limit gives no number at all: show an empty bar.
    if (std::isnan(percent)) percent = 0;
    fill_->setScaleX(std::clamp(percent / 100.f, 0.f, 1.f));
}
