/*
 * Builds a menu button from a picture and two text labels and animates its scale on press and
 * release. The create functions all end in the init that takes a sprite; the one that takes a file
 * first turns the name into a sprite and afterwards may add a localized word. Colour and opacity
 * calls are passed on to the picture, while the press animation scales the item itself and so its
 * children with it.
 */
#include "Classes/screens/nodes/ScaleImageMenuItem.h"

#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/nodes/ButtonLabel.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/LabelTTF.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Formatting.h"

namespace {
const engine::Vec2 kShadowOffset(-1, 2);
constexpr uint8_t kShadowOpacity = 64;
constexpr float kPressedScale = 0.9f;
}  // namespace

ScaleImageMenuItem* ScaleImageMenuItem::create(const std::string& file, engine::Ref* target,
                                               const engine::MenuCallback& callback) {
    // The empty text is what lets init look up a button face for this file.
    return create(file, "", "", kDefaultFontSize, target, callback);
}

ScaleImageMenuItem* ScaleImageMenuItem::create(engine::Sprite* image, engine::Ref* target,
                                               const engine::MenuCallback& callback) {
    auto* item = new ScaleImageMenuItem();
    if (!item->init(image, "", "", kDefaultFontSize, target, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

ScaleImageMenuItem* ScaleImageMenuItem::create(const std::string& file, const std::string& text,
                                               const std::string& fontName, float fontSize,
                                               engine::Ref* target,
                                               const engine::MenuCallback& callback) {
    auto* item = new ScaleImageMenuItem();
    if (!item->init(file, text, fontName, fontSize, target, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The face's word is looked up only when the text is empty, and it is added after the sprite init
// has placed the picture, whose size it is given; as the last child it is drawn above the others.
bool ScaleImageMenuItem::init(const std::string& file, const std::string& text,
                              const std::string& fontName, float fontSize, engine::Ref* target,
                              const engine::MenuCallback& callback) {
    // A missing picture still gives a button (empty, logged), so that the
    // screens placing it never meet a null item.
    if (!init(spriteOrEmpty(file), text, fontName, fontSize, target, callback)) return false;
    // A button face's word is drawn over the plain picture in the player's language.
    if (const ButtonFace* face = text.empty() ? findButtonFace(file.c_str()) : nullptr)
        if (ButtonLabel* word = ButtonLabel::createForFace(*face, image_->getContentSize())) addChild(word);
    return true;
}

bool ScaleImageMenuItem::init(engine::Sprite* image, const std::string& text,
                              const std::string& fontName, float fontSize, engine::Ref* target,
                              const engine::MenuCallback& callback) {
    if (!image) return false;
    image_ = image;
    if (!initWithCallback(callback)) return false;
    target_ = target;

    image_->setPosition(kvMidpoint(image_->getContentSize()));
    addChild(image_);
    setContentSize(image_->getContentSize());

    // Both labels are made even for an empty text, so getLabel() and getShadow() have an object to
    // return after a successful init. The shadow is added before the label to lie beneath it, one
    // point left and two up.
    shadow_ = engine::LabelTTF::create(text, fontName, fontSize);
    shadow_->setPosition(image_->getPosition() + kShadowOffset);
    shadow_->setColor(engine::Color3B(0, 0, 0));
    shadow_->setOpacity(kShadowOpacity);
    addChild(shadow_);

    label_ = engine::LabelTTF::create(text, fontName, fontSize);
    label_->setPosition(image_->getPosition());
    addChild(label_);
    return true;
}

float ScaleImageMenuItem::getActionDuration() {
    return actionDuration_;
}
// Takes effect from the next press or release; an animation already running keeps its old length.
void ScaleImageMenuItem::setActionDuration(float seconds) {
    actionDuration_ = seconds;
}

void ScaleImageMenuItem::setColor(const engine::Color3B& color) {
    if (image_) image_->setColor(color);
}

const engine::Color3B& ScaleImageMenuItem::getColor() const {
    return image_ ? image_->getColor() : MenuItem::getColor();
}

void ScaleImageMenuItem::setOpacity(uint8_t opacity) {
    if (image_) image_->setOpacity(opacity);
}

uint8_t ScaleImageMenuItem::getOpacity() const {
    return image_ ? image_->getOpacity() : MenuItem::getOpacity();
}

// The scale is an absolute target, so repeated taps do not add up: a release at 0.95 grows from
// there to 1, again over the full actionDuration_.
void ScaleImageMenuItem::runPressAnimation(float scale) {
    // A quick press and release restarts the animation instead of queueing.
    stopActionByTag(kPressActionTag);
    engine::Action* action = engine::ScaleTo::create(actionDuration_, scale);
    action->setTag(kPressActionTag);
    runAction(action);
}

void ScaleImageMenuItem::selected() {
    MenuItem::selected();
    runPressAnimation(kPressedScale);
}

void ScaleImageMenuItem::unselected() {
    MenuItem::unselected();
    runPressAnimation(1.0f);
}
