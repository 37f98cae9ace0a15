#include "Classes/screens/FillBar.h"

#include <algorithm>
#include <cmath>

#include "Classes/screens/SafeNodes.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"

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
    return true;
}

void FillBar::setFillPercent(float percent) {
    // A charge over a zero limit gives no number at all: show an empty bar.
    if (std::isnan(percent)) percent = 0;
    fill_->setScaleX(std::clamp(percent / 100.f, 0.f, 1.f));
}
