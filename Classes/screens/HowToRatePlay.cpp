/*
 * Builds a rating panel once, hidden, and plays its timed animation on request while a modal is
 * open. show() puts the panel past the right edge, opens the modal and starts two separate
 * actions: a slide on the panel and a longer sequence on its label. That sequence ends in
 * onDone(), which hides the panel and calls the delegate. The Back key goes through dismiss(),
 * which cancels both actions, so the delegate hears nothing. init() must have succeeded first,
 * because the other methods use the nodes unchecked.
 */
#include "Classes/screens/HowToRatePlay.h"

#include "Classes/screens/HowToRateDialogDelegate.h"
#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/nodes/ButtonFaces.h"
#include "Classes/screens/nodes/ButtonLabel.h"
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
constexpr float kTitleSize = 24.f;
constexpr float kTitleFromTop = 26.f;
const engine::Color3B kTitleOutline(0x2E, 0x7D, 0x32);
constexpr float kRibbonSize = 15.f;
const engine::Color3B kRibbonOutline(0x1B, 0x4E, 0x11);
constexpr float kWordsMargin = 8.f;

// A word centred across `picture`, `fromTop` points below its top, shrunk to
// fit its width.
void addWords(engine::Sprite* picture, const char* english, float size, const engine::Color3B& outline,
              float fromTop) {
    ButtonLabel* words = ButtonLabel::create(LocalizedString(english), size, outline);
    if (!words) return;
    const engine::Size& room = picture->getContentSize();
    words->setScale(Layout::fitScale(words, engine::Rect(0, 0, room.width, room.height), kWordsMargin));
    // Heights count up from the picture's bottom, so the distance is subtracted: 26 points below
    // the top of a picture 100 points high gives y = 74.
    words->setPosition(engine::Vec2(room.width / 2, room.height - fromTop));
    picture->addChild(words);
}
}  // namespace

bool HowToRatePlay::init() {
    if (!Layer::init()) return false;
    engine::Rect visible = Layout::visibleRect();

    panel_ = spriteOrEmpty("play-rate.png");
    addChild(panel_);
    panelLabel_ = spriteOrEmpty("play-rate-label.png");
    panel_->addChild(panelLabel_);
    // The words on the panel's top and on its ribbon, in the player's language.
    addWords(panel_, kRateUsWord, kTitleSize, kTitleOutline, kTitleFromTop);
    addWords(panelLabel_, kFiveStarsWord, kRibbonSize, kRibbonOutline, panelLabel_->getContentSize().height / 2);
    instructions_ = bitmapLabel(LocalizedString("RATE & REVIEW in the Play Store App to Rate"),
                                "impact-32.fnt", kInstructionsWidthOfVisible * visible.size.width);
    panel_->addChild(instructions_);

    // show() later changes only the horizontal place, so the height set here is the one the panel
    // keeps.
    Layout(panel_).centerOfRect(visible).alignTopWith(visible, kPanelTopMargin).setPosition();
    panel_->setVisible(false);

    // Children of the panel are placed in its own coordinates, so this rectangle starts at (0, 0)
    // and not at the panel's place on the screen.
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
    // The label's sequence ends by calling onDone(), so it has to be stopped here or the delegate
    // would still be told.
    panel_->stopAllActions();
    panelLabel_->stopAllActions();
    // Stopping in mid-swell can leave the label at a scale between 1 and 2; the next show() must
    // start from 1.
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
    // The first delay lasts as long as the panel's slide, so the label swells once the panel has
    // arrived: 0.5 + 0.75 + 2.5 + 1.5 + 0.5 = 5.75 s until onDone().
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
    // Called last, when the overlay is already closed, and no member is used after it.
    if (delegate_) delegate_->onHowToRateComplete();
}
