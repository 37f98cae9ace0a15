#include "engine/menu/Menu.h"

#include <new>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/menu/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray(nullptr);
}

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    Array* array = Array::create();
    for (MenuItem* item : items)
        if (item) array->addObject(item);
    return createWithArray(array);
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithItems({item});
}

Menu* Menu::createWithArray(Array* items) {
    Menu* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() {
    return initWithArray(nullptr);
}

bool Menu::initWithArray(Array* items) {
    if (!Layer::init()) return false;
    setTouchPriority(kMenuTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Screens place their items in screen coordinates, so the menu covers the
    // screen from the origin.
    ignoreAnchorPointForPosition(true);
    setPosition(Vec2(0, 0));
    if (items) {
        int z = 0;
        for (Ref* object : *items) {
            MenuItem* item = dynamic_cast<MenuItem*>(object);
            if (!item) {
                log("Menu: skipped an entry that is not a menu item");
                continue;
            }
            addChild(item, z);
            ++z;
        }
    }
    state_ = State::Waiting;
    highlightedItem_ = nullptr;
    return true;
}

void Menu::addChild(Node* child) {
    Layer::addChild(child);
}
void Menu::addChild(Node* child, int zOrder) {
    Layer::addChild(child, zOrder);
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    ENGINE_ASSERT(dynamic_cast<MenuItem*>(child) != nullptr, "Menu only takes menu items");
    Layer::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // A highlighted item that goes away must not be touched again.
    if (child && child == highlightedItem_) {
        if (state_ == State::TrackingTouch) highlightedItem_->unselected();
        highlightedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    if (highlightedItem_ && state_ == State::TrackingTouch) highlightedItem_->unselected();
    highlightedItem_ = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    if (!touch) return nullptr;
    const Vec2 location = touch->getLocation();
    const std::vector<Node*>& children = getChildren();
    // Topmost first: the item drawn last wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        MenuItem* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isEnabled() && item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A second finger while one is tracked is refused, like a hidden menu.
    if (state_ != State::Waiting || !enabled_ || !isVisibleOnStage()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    highlightedItem_ = item;
    state_ = State::TrackingTouch;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    ENGINE_ASSERT(state_ == State::TrackingTouch, "Menu touch moved while not tracking");
    if (state_ != State::TrackingTouch) return;
    MenuItem* item = itemForTouch(touch);
    if (item == highlightedItem_) return;
    if (highlightedItem_) highlightedItem_->unselected();
    highlightedItem_ = item;
    if (highlightedItem_) highlightedItem_->selected();
}

void Menu::touchEnded(Touch* touch) {
    (void)touch;
    ENGINE_ASSERT(state_ == State::TrackingTouch, "Menu touch ended while not tracking");
    if (state_ != State::TrackingTouch) return;
    state_ = State::Waiting;
    MenuItem* item = highlightedItem_;
    if (!item) return;
    // The callback may tear the menu down (a scene change, a closed dialog).
    retain();
    item->retain();
    item->unselected();
    item->activate();
    item->release();
    release();
}

void Menu::touchCancelled(Touch* touch) {
    (void)touch;
    ENGINE_ASSERT(state_ == State::TrackingTouch, "Menu touch cancelled while not tracking");
    if (state_ != State::TrackingTouch) return;
    if (highlightedItem_) highlightedItem_->unselected();
    state_ = State::Waiting;
}

void Menu::onExit() {
    // Leaving the stage unregisters the menu, so the touch it tracks never
    // ends here: drop it, or the menu would stay stuck when it comes back.
    if (state_ == State::TrackingTouch) {
        if (highlightedItem_) highlightedItem_->unselected();
        state_ = State::Waiting;
    }
    Layer::onExit();
}

}  // namespace engine
