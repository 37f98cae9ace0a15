#include "engine/menu/Modal.h"

#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

std::function<void(Node*)>& openListener() {
    static std::function<void(Node*)> listener;
    return listener;
}

// The menus under `node` in drawing order (the last one is drawn on top).
void collectMenus(Node* node, const Node* skip, std::vector<Menu*>& menus) {
    for (Node* child : node->getChildren()) {
        if (child == skip) continue;
        if (Menu* menu = dynamic_cast<Menu*>(child)) menus.push_back(menu);
        collectMenus(child, skip, menus);
    }
}

}  // namespace

Modal::~Modal() {
    unregisterFromDispatcher();
    releaseTracked();
}

void Modal::setOpenListener(std::function<void(Node* owner)> listener) {
    openListener() = std::move(listener);
}

bool Modal::open() {
    // A dialog inside a hidden node (a prize popping up in a panel that is not
    // shown) cannot be seen, so it must not hold the screen.
    if (!getParent() || !getParent()->isVisibleOnStage()) {
        close();
        return false;
    }
    open_ = true;
    // Re-registering puts an open modal back on top of the others.
    unregisterFromDispatcher();
    if (isRunning()) registerWithDispatcher();
    if (openListener()) openListener()(getParent());
    return true;
}

void Modal::close() {
    open_ = false;
    unregisterFromDispatcher();
    // A finger still on a button of a dialog that closes by itself (a timer)
    // lets go of it.
    if (trackingMenu_ && trackingMenu_->getState() == Menu::State::TrackingTouch)
        trackingMenu_->touchCancelled(trackedTouch_);
    releaseTracked();
}

void Modal::registerWithDispatcher() {
    if (registered_) return;
    Director::getInstance()->getTouchDispatcher()->addModalDelegate(this, this);
    registered_ = true;
}

void Modal::unregisterFromDispatcher() {
    if (!registered_) return;
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    registered_ = false;
}

void Modal::releaseTracked() {
    if (trackingMenu_) trackingMenu_->release();
    trackingMenu_ = nullptr;
    trackedTouch_ = nullptr;
}

void Modal::onEnter() {
    Node::onEnter();
    if (open_) registerWithDispatcher();
}

void Modal::onExit() {
    unregisterFromDispatcher();
    releaseTracked();
    Node::onExit();
}

bool Modal::touchBegan(Touch* touch) {
    // The dispatcher gives a modal every touch, whatever this answers.
    if (trackingMenu_ || !getParent()) return true;  // a menu follows one finger
    std::vector<Menu*> menus;
    collectMenus(getParent(), this, menus);
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        if (!(*it)->touchBegan(touch)) continue;
        trackingMenu_ = *it;
        trackingMenu_->retain();
        trackedTouch_ = touch;
        break;
    }
    return true;
}

void Modal::touchMoved(Touch* touch) {
    if (touch != trackedTouch_ || !trackingMenu_) return;
    if (trackingMenu_->getState() == Menu::State::TrackingTouch) trackingMenu_->touchMoved(touch);
}

void Modal::touchEnded(Touch* touch) {
    if (touch != trackedTouch_ || !trackingMenu_) return;
    // The button may close this modal or tear the whole screen down.
    Menu* menu = trackingMenu_;
    trackingMenu_ = nullptr;
    trackedTouch_ = nullptr;
    retain();
    if (menu->getState() == Menu::State::TrackingTouch) menu->touchEnded(touch);
    menu->release();
    release();
}

void Modal::touchCancelled(Touch* touch) {
    if (touch != trackedTouch_ || !trackingMenu_) return;
    if (trackingMenu_->getState() == Menu::State::TrackingTouch) trackingMenu_->touchCancelled(touch);
    releaseTracked();
}

void Modal::keyBackClicked() {
    if (!backAction_) return;
    // The answer usually closes the dialog, and may leave the screen.
    retain();
    std::function<void()> action = backAction_;
    action();
    release();
}

}  // namespace engine
