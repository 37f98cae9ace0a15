#pragma once

#include "engine/menu/Menu.h"

namespace engine {
class Array;
class MenuItem;
}  // namespace engine

/// A menu in which exactly one item is chosen and shown selected.
///
/// A finger that goes down on an item keeps the highlight on that item while
/// it moves; the choice changes when the finger lifts, whatever item it is
/// over then, and only then the item's callback runs. Tapping the chosen item
/// again runs nothing. The chosen and pressed items are children of the
/// menu and are not retained. Main thread.
class RadioMenu : public engine::Menu {
public:
    /// A menu of the items of `items` (menu items), the first one chosen.
    static RadioMenu* createWithArray(engine::Array* items);

    bool initWithArray(engine::Array* items) override;
    /// Makes `item` the chosen one (nullptr: none) without running its callback.
    virtual void setSelectedItem(engine::MenuItem* item);
    engine::MenuItem* getSelectedItem() const { return selectedItem_; }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    engine::MenuItem* selectedItem_ = nullptr;
    engine::MenuItem* pressedItem_ = nullptr;
};
