/*
 * Ties a node's input settings to its time on stage. The setters record what the layer wants and
 * pass it to the touch dispatcher at once if the layer is running; otherwise onEnter registers it
 * later. Leaving the stage and destruction both withdraw the layer through unregisterAll.
 */
#include "engine/scene/Layer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
}  // namespace

Layer* Layer::create() {
    Layer* l = new Layer();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

Layer::~Layer() { unregisterAll(); }

bool Layer::init() {
    // The position then names the lower-left corner, while the centred anchor still makes the
    // layer scale and turn about its middle.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    dispatcher()->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!running_) return;
    if (enabled) registerWithTouchDispatcher();
    else dispatcher()->removeDelegate(this);
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Off stage the value is just stored, and the next registration uses it.
    if (touchEnabled_ && running_) dispatcher()->setPriority(priority, this);
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled_) return;
    accelerometerEnabled_ = enabled;
    if (!running_) return;
    if (enabled) dispatcher()->addAccelerometerDelegate(this);
    else dispatcher()->removeAccelerometerDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled) dispatcher()->addKeypadDelegate(this);
    else dispatcher()->removeKeypadDelegate(this);
}

void Layer::onEnter() {
    // The layer registers its touches before Node::onEnter lets its children enter and register
    // theirs.
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
    if (accelerometerEnabled_) dispatcher()->addAccelerometerDelegate(this);
    if (keypadEnabled_) dispatcher()->addKeypadDelegate(this);
}

void Layer::onExit() {
    unregisterAll();
    Node::onExit();
}

void Layer::unregisterAll() {
    TouchDispatcher* d = dispatcher();
    // No flag is checked, so these removals also run for kinds of input that were never
    // registered.
    d->removeDelegate(this);
    d->removeAccelerometerDelegate(this);
    d->removeKeypadDelegate(this);
}

bool Layer::touchBegan(Touch*) { return false; }

}  // namespace engine
