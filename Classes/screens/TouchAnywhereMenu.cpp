/*
 * Shows a blinking caption and reports an accepted touch to the delegate, wherever on the screen
 * it lands. Visible time is added up frame by frame, and touches are refused until it reaches the
 * minimum. Touch registration follows entering and leaving the stage; registered_ records it for
 * the destructor and for priority changes.
 */
#include "Classes/screens/TouchAnywhereMenu.h"

#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/TouchAnywhereDelegate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/label/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/Layout.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
const char* const kCaptionFont = "marker-felt-24.fnt";
constexpr float kBottomMargin = 5.f;
// Frame times add up in single precision: 60 steps of 1/60 s may fall a
// hair short of 1 s, which must still count as 1 s.
constexpr float kVisibleTimeTolerance = 1e-4f;
}  // namespace

// The dispatcher must not keep a pointer to a destroyed menu. After a normal onExit nothing is
// left to remove.
TouchAnywhereMenu::~TouchAnywhereMenu() {
    if (registered_) engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

bool TouchAnywhereMenu::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);

    label_ = bitmapLabel(LocalizedString("Touch to continue..."), kCaptionFont);
    engine::Director* d = engine::Director::getInstance();
    engine::Rect visible(d->getVisibleOrigin(), d->getVisibleSize());
    Layout(label_)
        .alignBottomWith(visible, kBottomMargin)
        .horizontalCenterOf(visible, 0)
        .setPosition();
    addChild(label_);
    // One blink takes 1.25 s: 0.25 fading out, 0.25 dark, 0.25 fading in and 0.5 fully shown.
    label_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeOut::create(0.25f), engine::DelayTime::create(0.25f),
         engine::FadeIn::create(0.25f), engine::DelayTime::create(0.5f)})));
    // Without this, update would not run, visibleTime_ would stay 0 and no touch would be
    // accepted.
    scheduleUpdate();
    return true;
}

void TouchAnywhereMenu::update(float dt) {
    // Hiding the menu pauses the count but does not reset it.
    if (isVisible()) visibleTime_ += dt;
}

void TouchAnywhereMenu::onEnter() {
    Node::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                               true);
    registered_ = true;
}

void TouchAnywhereMenu::onExit() {
    Node::onExit();
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    registered_ = false;
}

// Returning false leaves the touch to other delegates. pressed_ is set before the delegate is
// called, so isPressed() is already true there; with single press it also blocks further touches.
bool TouchAnywhereMenu::touchBegan(engine::Touch*) {
    if (!isVisible()) return false;
    if (pressed_ && isSinglePress_) return false;
    if (visibleTime_ + kVisibleTimeTolerance < minimumVisibleTime_) return false;
    pressed_ = true;
    if (delegate_) delegate_->touchAnywhereActive(this);
    return true;
}

bool TouchAnywhereMenu::getIsSinglePress() {
    return isSinglePress_;
}
void TouchAnywhereMenu::setIsSinglePress(bool singlePress) {
    isSinglePress_ = singlePress;
}
TouchAnywhereDelegate* TouchAnywhereMenu::getDelegate() {
    return delegate_;
}
void TouchAnywhereMenu::setDelegate(TouchAnywhereDelegate* delegate) {
    delegate_ = delegate;
}
int TouchAnywhereMenu::getTouchPriority() {
    return touchPriority_;
}

// Before the menu is on stage the value is only stored, and onEnter registers with it.
void TouchAnywhereMenu::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // A menu already on stage moves its registration too.
    if (registered_)
        engine::Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}
