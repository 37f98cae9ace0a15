#include "engine/menu/MenuItem.h"

#include <new>

namespace engine {

MenuItem* MenuItem::create() {
    return create(MenuCallback());
}

MenuItem* MenuItem::create(const MenuCallback& callback) {
    MenuItem* item = new (std::nothrow) MenuItem();
    if (item && item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() {
    return initWithCallback(MenuCallback());
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    // Items are laid out by their centre, as every screen places them.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

namespace {
std::function<void(MenuItem*)>& activateListener() {
    static std::function<void(MenuItem*)> listener;
    return listener;
}
}  // namespace

void MenuItem::setActivateListener(std::function<void(MenuItem* item)> listener) {
    activateListener() = std::move(listener);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    if (activateListener()) activateListener()(this);
    // The callback may remove the item (or the whole screen); keep it alive
    // until the call returns.
    retain();
    MenuCallback callback = callback_;
    callback(this);
    release();
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

bool MenuItem::isHittable() const {
    if (!isVisible() || getScaleX() == 0.f || getScaleY() == 0.f) return false;
    return nodeToWorldTransform().isInvertible();
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // An empty item (a picture that did not load) covers no point at all.
    if (!isHittable() || contentSize_.width <= 0.f || contentSize_.height <= 0.f) return false;
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

}  // namespace engine
