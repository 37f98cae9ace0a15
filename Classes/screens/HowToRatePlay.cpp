#include "Classes/screens/HowToRatePlay.h"

#include "Classes/screens/HowToRateDialogDelegate.h"
#include "Classes/screens/SafeNodes.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/LabelBMFont.h"
#include "engine/menu/Modal.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
constexpr float kInstructionsWidthOfVisible = 0.9f;
constexpr float kPanelTopMargin = 20.f;
constexpr float kPanelLabelBottomMargin = 62.f;
constexpr float kSlideSeconds = 0.5f;
}  // namespace

bool HowToRatePlay::init() {
    if (!Layer::init()) return false;
    engine::Rect visible = Layout::visibleRect();

    panel_ = spriteOrEmpty("play-rate.png");
    addChild(panel_);
    panelLabel_ = spriteOrEmpty("play-rate-label.png");
    panel_->addChild(panelLabel_);
    instructions_ = bitmapLabel(LocalizedString("RATE & REVIEW in the Play Store App to Rate"),
                                "impact-32.fnt", kInstructionsWidthOfVisible * visible.size.width);
    panel_->addChild(instructions_);

    Layout(panel_).centerOfRect(visible).alignTopWith(visible, kPanelTopMargin).setPosition();
    panel_->setVisible(false);

    engine::Rect panelRect(engine::Vec2(0, 0), panel_->getContentSize());
    // The instructions hang below the panel's own rectangle.
    Layout(instructions_)
        .alignBottomWith(visible, -instructions_->getContentSize().height)
        .horizontalCenterOf(panelRect, 0)
        .setPosition();
    Layout(panelLabel_).alignBottomWith(panelRect, kPanelLabelBottomMargin).horizontalCenterOf(panelRect, 0).setPosition();

    modal_ = engine::Modal::create();
    modal_->setBackAction([this] { dismiss(); });
    addChild(modal_);
    return true;
}

void HowToRatePlay::dismiss() {
    panel_->stopAllActions();
    panelLabel_->stopAllActions();
    panelLabel_->setScale(1.f);
    panel_->setVisible(false);
    modal_->close();
}

void HowToRatePlay::show() {
    engine::Rect visible = Layout::visibleRect();
    Layout(panel_).rightOf(visible, 0).setPosition();
    panel_->setVisible(true);
    modal_->open();
    engine::Vec2 target = Layout(panel_).horizontalCenterOf(visible, 0).getPosition();
    panel_->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, target)));
    panelLabel_->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5f),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.75f, 2.f)),
        engine::DelayTime::create(2.5f),
        engine::EaseElasticOut::create(engine::ScaleTo::create(1.5f, 1.f)),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { onDone(); }),
    }));
}

void HowToRatePlay::onDone() {
    panel_->setVisible(false);
    modal_->close();
    if (delegate_) delegate_->onHowToRateComplete();
}
