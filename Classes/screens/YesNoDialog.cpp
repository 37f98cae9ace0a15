/*
 * Builds one reusable message box with all its buttons and extras, hidden, and later only switches
 * parts on and off for each question. A caller resets the style, sets the text, extras and data,
 * then calls `show`. A button or the Back key leads to `onYes` or `onNo`, which tell the delegate
 * and then call `hide`. `show` and `hide` keep `shown_`, the scale animation and the modal in
 * step, so they belong together as the way to open and close the box.
 */
#include "Classes/screens/YesNoDialog.h"

#include "Classes/io/Player.h"
#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/YesNoDialogDelegate.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/label/LabelTTF.h"
#include "engine/menu/Menu.h"
#include "engine/menu/Modal.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/Style.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
constexpr float kButtonFontSize = 25.f;
constexpr float kTextFontSize = 20.f;
// Distance of the buttons and the text from the box's edges.
constexpr float kBoxMargin = 20.f;
constexpr float kStarsTopMargin = 6.f;
constexpr int kExtraAboveYesMargin = 10;
constexpr int kFeatureAboveOkMargin = 5;
}  // namespace

// The feature picture is the only part held with a reference of its own, so it is the only one
// released here.
YesNoDialog::~YesNoDialog() {
    engine::releaseAndNull(featurePicture_);
    engine::log("Yes no dialog delete");
}

bool YesNoDialog::init() {
    if (!Node::init()) return false;

    background_ = spriteOrEmpty("dialog.png");
    addChild(background_);
    // The node takes the box picture's size before it is centred, so places measured from the
    // background also hold in the node's coordinates. The middle anchor makes the box grow and
    // shrink about its centre.
    setContentSize(background_->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    Layout(this).centerInVisible(0, 0).setPosition();
    Layout(background_).centerIn(getContentSize()).setPosition();

    std::string font = Style::sharedStyle()->getFont(kStyleFontMarkerFelt);
    yesItem_ = ScaleImageMenuItem::create("dialog-ok-button.png", LocalizedString("Yes"), font,
                                          kButtonFontSize, this, &YesNoDialog::onYes);
    // The No button, the prize and the smiley count take their places from this button, so it must
    // be placed first.
    Layout(yesItem_).alignRightSideWith(background_, kBoxMargin).alignBottomWith(background_, kBoxMargin).setPosition();
    ratingStars_ = spriteOrEmpty("rating-stars.png");
    // The stars are a child of the Yes button and use its coordinates, hence a rectangle starting
    // at (0, 0). They can be seen only while that button is visible.
    engine::Rect yesRect(engine::Vec2(0, 0), yesItem_->getContentSize());
    Layout(ratingStars_).horizontalCenterOf(yesRect, 0).alignTopWith(yesRect, kStarsTopMargin).setPosition();
    yesItem_->addChild(ratingStars_);
    ratingStars_->setVisible(false);

    // OK shares the Yes handler, so the delegate gets `onYes` for both. It starts hidden to match
    // the initial `style_`, Yes/No.
    okItem_ = ScaleImageMenuItem::create("dialog-ok-button.png", LocalizedString("Ok"), font,
                                         kButtonFontSize, this, &YesNoDialog::onYes);
    Layout(okItem_).horizontalCenterOf(background_, 0).alignBottomWith(background_, kBoxMargin).setPosition();
    okItem_->setVisible(false);

    noItem_ = ScaleImageMenuItem::create("dialog-cancel-button.png", LocalizedString("No"), font,
                                         kButtonFontSize, this, &YesNoDialog::onNo);
    Layout(noItem_).alignBottomWith(yesItem_, 0).alignLeftSideWith(background_, kBoxMargin).setPosition();

    engine::Menu* menu = engine::Menu::createWithItems({yesItem_, okItem_, noItem_});
    // The items were placed in the dialog's coordinates; a menu at any other position would shift
    // them all.
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu);

    const engine::Size& box = background_->getContentSize();
    // The text gets what is left inside the margins and above the buttons: a 300 by 200 box with a
    // 50-point button leaves 260 by 110.
    engine::Size textBox(box.width - 2 * kBoxMargin,
                         box.height - 2 * kBoxMargin - yesItem_->getContentSize().height);
    text_ = engine::LabelTTF::create("", font, kTextFontSize, textBox, engine::TextAlignment::Left);
    text_->setColor(engine::Color3B(0, 0, 0));
    engine::log("label content size [%f,%f]", text_->getContentSize().width,
                text_->getContentSize().height);
    Layout(text_).alignLeftSideWith(background_, kBoxMargin).alignTopWith(background_, kBoxMargin).setPosition();
    addChild(text_);

    prize_ = CoinCount::create(kCoinCountMedium, 0, "");
    Layout(prize_).aboveOf(yesItem_, 0).horizontalCenterOf(yesItem_, 0).setPosition();
    addChild(prize_);
    prize_->setVisible(false);
    smileyCount_ = CoinCount::create(kCoinCountSmiley, 0, "");
    Layout(smileyCount_).aboveOf(yesItem_, 0).horizontalCenterOf(yesItem_, 0).setPosition();
    addChild(smileyCount_);
    smileyCount_->setVisible(false);

    modal_ = engine::Modal::create();
    modal_->setBackAction([this] { answerBackKey(); });
    addChild(modal_);

    setVisible(false);
    return true;
}

// Follows the visible buttons. The handlers ignore their sender, so null will do. With a style
// that has no buttons the box just closes and the delegate hears nothing.
void YesNoDialog::answerBackKey() {
    if (style_ == kStyleYesNo)
        onNo(nullptr);
    else if (style_ == kStyleOk)
        onYes(nullptr);
    else
        hide();
}

const std::string& YesNoDialog::getLabel() const { return text_->getString(); }

void YesNoDialog::setLabel(const std::string& text) {
    text_->setString(text);
    // Placed again after the text changes, so the top left corner stays at the margin even if the
    // label's size changed.
    Layout(text_).alignLeftSideWith(background_, kBoxMargin).alignTopWith(background_, kBoxMargin).setPosition();
}

// Takes its height from the Yes button but centres on the whole box. The prize and the smiley
// count share this place, so only one of them should be shown at a time.
void YesNoDialog::placeAboveYes(engine::Node* extra) {
    Layout(extra).aboveOf(yesItem_, kExtraAboveYesMargin).horizontalCenterOf(background_, 0).setPosition();
}

void YesNoDialog::setPrize(int coins) {
    // The count is set before placing, so that the centring works with the new number.
    prize_->setCoinCount(coins);
    prize_->setVisible(true);
    placeAboveYes(prize_);
}

void YesNoDialog::hidePrize() { prize_->setVisible(false); }

void YesNoDialog::setSmileyCount(int smileys) {
    smileyCount_->setCoinCount(smileys);
    smileyCount_->setVisible(true);
    placeAboveYes(smileyCount_);
}

void YesNoDialog::hideSmiley() { smileyCount_->setVisible(false); }

void YesNoDialog::onYes(engine::Ref*) {
    // The delegate is told while the box is still open, so it can read the tag and data of the
    // question. `hide` runs after it on this same object: the dialog must outlive the call, and a
    // follow-up question has to be shown after this returns.
    if (delegate_) delegate_->onYes(this);
    hide();
}

void YesNoDialog::onNo(engine::Ref*) {
    if (delegate_) delegate_->onNo(this);
    hide();
}

void YesNoDialog::show() {
    shown_ = true;
    setVisible(true);
    setScale(0.f);
    // A shrink still running would fight the pop-in.
    stopAllActions();
    // The back ease carries the scale a little past 1 before it settles, which gives the pop.
    runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kShowSeconds, 1.f)));
    modal_->open();
}

void YesNoDialog::hide() {
    shown_ = false;
    // Touches and the Back key are given up at once, not when the shrink ends; `shown_` likewise
    // turns false at the start.
    modal_->close();
    // A pop-in still running would otherwise open the box again.
    stopAllActions();
    runAction(engine::ScaleTo::create(kHideSeconds, 0.f));
}

void YesNoDialog::setStyle(YesNoStyle style) {
    style_ = style;
    // Each button is tested by itself, so a value that is neither style hides all three.
    yesItem_->setVisible(style == kStyleYesNo);
    noItem_->setVisible(style == kStyleYesNo);
    okItem_->setVisible(style == kStyleOk);
}

void YesNoDialog::showRateStars() { ratingStars_->setVisible(true); }

void YesNoDialog::hideRateStars() { ratingStars_->setVisible(false); }

void YesNoDialog::showFeature(int index) {
    // Removes the previous picture first, so repeated calls never stack two pictures.
    hideFeature();
    engine::Sprite* picture = spriteOrEmpty(Player::sharedPlayer()->spriteNameFromeFeatureIndex(index));
    // The extra reference keeps the pointer valid until `hideFeature`, whatever happens to the
    // child list.
    engine::assignRetained(featurePicture_, picture);
    addChild(featurePicture_);
    // The OK button's place is used even when that button is hidden.
    Layout(featurePicture_).aboveOf(okItem_, kFeatureAboveOkMargin).horizontalCenterOf(background_, 0).setPosition();
}

void YesNoDialog::hideFeature() {
    // Makes a second call harmless; `resetStyle` calls this whether or not a picture is shown.
    if (!featurePicture_) return;
    featurePicture_->removeFromParent();
    engine::releaseAndNull(featurePicture_);
}

// Clears the extras and the data, so it must come before the calls that set them for the next
// question. The text, the delegate, the tag and the open state stay as they were.
void YesNoDialog::resetStyle(YesNoStyle style) {
    hideFeature();
    setStyle(style);
    hidePrize();
    hideRateStars();
    hideSmiley();
    data_ = 0;
}
