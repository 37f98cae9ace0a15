/*
 * Ties the keyboard to touches while the field is on stage: entering registers it with the touch
 * dispatcher, each touch attaches or detaches text input, and leaving undoes both.
 */
#include "libs/kvutil/nodes/KvTextField.h"

#include <new>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

KvTextField* KvTextField::create(const std::string& placeholder, const engine::Size& dimensions,
                                 engine::TextAlignment alignment, const std::string& fontName,
                                 float fontSize) {
    KvTextField* field = new (std::nothrow) KvTextField();
    if (field &&
        field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

bool KvTextField::touchBegan(engine::Touch* touch) {
    // The touch is converted first because getRect() starts at (0, 0): a field of 200 by 40 takes
    // (150, 20) but not (210, 20).
    if (getRect().containsPoint(convertTouchToNodeSpace(touch)))
        startTextInput();
    else
        stopTextInput();
    return false;
}

void KvTextField::startTextInput() {
    attachWithIME();
}

void KvTextField::stopTextInput() {
    detachWithIME();
}

engine::Rect KvTextField::getRect() {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height);
}

void KvTextField::onEnter() {
    TextFieldTTF::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                               true);
}

void KvTextField::onExit() {
    // Pairs with the registration in onEnter(), so the dispatcher does not keep calling a field
    // that has left the stage.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    stopTextInput();
    TextFieldTTF::onExit();
}
