/*
 * Shows queued texts one at a time near the bottom of the screen, fading each in and out. post()
 * only queues; update() takes the next text when idle and otherwise advances the clock and the
 * opacity. An empty shownText_ means idle, and showNext() returns to that state when the queue
 * runs out.
 */
#include "libs/kvutil/nodes/KvToastNode.h"

#include <algorithm>

#include "engine/label/LabelTTF.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "libs/kvutil/Style.h"
#include "libs/kvutil/nodes/KvOverlay.h"

namespace {
constexpr float kFontSize = 14.f;
constexpr float kPadding = 8.f;
constexpr float kWidthOfVisible = 0.85f;
/// Height of the box's centre above the bottom of the visible screen.
constexpr float kRaise = 70.f;
constexpr uint8_t kBoxOpacity = 200;
}  // namespace

KvToastNode* KvToastNode::sharedToast() {
    engine::Node* overlay = KvOverlay::shared();
    // The unchecked cast relies on no other child of the overlay using kTag.
    if (auto* toast = static_cast<KvToastNode*>(overlay->getChildByTag(kTag))) return toast;
    KvToastNode* toast = KvToastNode::create();
    overlay->addChild(toast, KvOverlay::kToastZOrder, kTag);
    return toast;
}

bool KvToastNode::init() {
    if (!engine::Node::init()) return false;
    box_ = engine::LayerColor::create(engine::Color4B(20, 20, 30, kBoxOpacity), 10.f, 10.f);
    label_ = engine::LabelTTF::create("", Style::sharedStyle()->getFont(kStyleFontMarkerFelt),
                                      kFontSize);
    if (!box_ || !label_) return false;
    label_->setColor(engine::Color3B(255, 255, 255));
    addChild(box_, 0);
    addChild(label_, 1);
    setVisible(false);
    // Runs while the toast is hidden too, since update() is what picks up a posted text.
    scheduleUpdate();
    return true;
}

void KvToastNode::post(const std::string& text, float seconds) {
    // Laid out at the next frame, once the screen's scale is known: a text
    // may come before the application has started.
    pending_.push_back(Pending{text, seconds});
}

void KvToastNode::showNext() {
    if (pending_.empty()) {
        shownText_.clear();
        setVisible(false);
        return;
    }
    Pending next = pending_.front();
    pending_.pop_front();
    shownText_ = next.text;
    // At least two fades long; a shorter time would start the fade-out before the fade-in had
    // reached full opacity.
    showSeconds_ = std::max(next.seconds, 2.f * kFadeSeconds);
    shownFor_ = 0.f;

    // Laid out for the screen as it is now: the window may have been resized.
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    // A visible width of 400 leaves 400 * 0.85 - 16 = 324 points for the text; with padding the
    // box is then 340 wide.
    float maxWidth = visible.width * kWidthOfVisible - 2.f * kPadding;
    // Clears the wrapping width left by the previous text, so that the width measured below is
    // that of the new text unwrapped.
    label_->setDimensions(engine::Size());
    label_->setString(shownText_);
    if (label_->getContentSize().width > maxWidth)
        label_->setDimensions(engine::Size(maxWidth, 0.f));
    label_->setHorizontalAlignment(engine::TextAlignment::Center);
    engine::Size text = label_->getContentSize();
    engine::Size box(text.width + 2.f * kPadding, text.height + 2.f * kPadding);
    engine::Vec2 centre(origin.x + visible.width / 2.f, origin.y + kRaise);
    box_->setContentSize(box);
    // The box is placed by its lower left corner and the label by its middle, so both share one
    // centre.
    box_->setPosition(engine::Vec2(centre.x - box.width / 2.f, centre.y - box.height / 2.f));
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(centre);
    setAlpha(0.f);
    setVisible(true);
}

void KvToastNode::setAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.f, 1.f);
    // Scaled from the box's own opacity to keep it translucent at full alpha: 0.5 gives 100 for
    // the box and 127 for the label.
    box_->setOpacity(static_cast<uint8_t>(kBoxOpacity * alpha));
    label_->setOpacity(static_cast<uint8_t>(255.f * alpha));
}

void KvToastNode::update(float dt) {
    if (shownText_.empty()) {
        if (!pending_.empty()) showNext();
        return;
    }
    shownFor_ += dt;
    if (shownFor_ >= showSeconds_) {
        showNext();
        return;
    }
    float in = shownFor_ / kFadeSeconds;
    float out = (showSeconds_ - shownFor_) / kFadeSeconds;
    // The smaller ramp wins. Halfway through the fade-in it is 0.5; between the fades both are
    // above 1 and setAlpha() clamps them to full opacity.
    setAlpha(std::min(in, out));
}
