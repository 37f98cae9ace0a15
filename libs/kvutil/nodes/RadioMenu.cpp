/*
 * Keeps the chosen item looking selected across touches. touchBegan records the item the base menu
 * highlighted, touchMoved puts the look back on it, and touchEnded or touchCancelled settles the
 * look and clears the record. selectedItem_ is the settled choice, pressedItem_ the item of the
 * touch in progress.
 */
#include "libs/kvutil/nodes/RadioMenu.h"

#include <new>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/menu/MenuItem.h"

RadioMenu* RadioMenu::createWithArray(engine::Array* items) {
    RadioMenu* menu = new (std::nothrow) RadioMenu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool RadioMenu::initWithArray(engine::Array* items) {
    if (!Menu::initWithArray(items)) return false;
    selectedItem_ = nullptr;
    pressedItem_ = nullptr;
    for (engine::Node* child : getChildren()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) {
            setSelectedItem(item);
            break;
        }
    }
    return true;
}

void RadioMenu::setSelectedItem(engine::MenuItem* item) {
    // Unselecting comes first, so choosing the current item again still ends with it selected.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

bool RadioMenu::touchBegan(engine::Touch* touch) {
    if (!Menu::touchBegan(touch)) return false;
    // The base call above has set highlightedItem_. A press on the chosen item leaves its look
    // alone.
    if (selectedItem_ && selectedItem_ != highlightedItem_) selectedItem_->unselected();
    pressedItem_ = highlightedItem_;
    return true;
}

void RadioMenu::touchMoved(engine::Touch* touch) {
    Menu::touchMoved(touch);
    // The highlight stays on the item first touched.
    if (selectedItem_ && highlightedItem_ != pressedItem_) {
        if (highlightedItem_) highlightedItem_->unselected();
        if (pressedItem_) pressedItem_->selected();
    }
}

void RadioMenu::touchEnded(engine::Touch*) {
    ENGINE_ASSERT(state_ == State::TrackingTouch, "RadioMenu touch ended while not tracking");
    // The callback may tear the menu down (a scene change).
    retain();
    if (pressedItem_ && pressedItem_ != selectedItem_) {
        // Stored before activate(), so a callback that asks for the selected item gets the new
        // one.
        selectedItem_ = pressedItem_;
        selectedItem_->activate();
    }
    // Tested again because the callback may have removed the item, which clears selectedItem_.
    if (selectedItem_) selectedItem_->selected();
    state_ = State::Waiting;
    pressedItem_ = nullptr;
    release();
}

void RadioMenu::touchCancelled(engine::Touch* touch) {
    Menu::touchCancelled(touch);
    // Gives the chosen item back the look that touchBegan took from it; the choice itself has not
    // changed.
    if (selectedItem_) selectedItem_->selected();
    if (pressedItem_ && pressedItem_ != selectedItem_) pressedItem_->unselected();
    pressedItem_ = nullptr;
}

void RadioMenu::removeChild(engine::Node* child, bool cleanup) {
    // The two item pointers are not retained: forget an item that leaves.
    if (child && child == selectedItem_) selectedItem_ = nullptr;
    if (child && child == pressedItem_) pressedItem_ = nullptr;
    Menu::removeChild(child, cleanup);
}

void RadioMenu::removeAllChildrenWithCleanup(bool cleanup) {
    // Both are cleared before the children go, so neither is left pointing at a removed item.
    selectedItem_ = nullptr;
    pressedItem_ = nullptr;
    Menu::removeAllChildrenWithCleanup(cleanup);
}
