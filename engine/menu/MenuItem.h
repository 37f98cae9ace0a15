#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

/// Called with the activated item as the sender.
using MenuCallback = std::function<void(Ref* sender)>;

/// One tappable entry of a `Menu`.
///
/// An item answers to its menu: `selected()` while a finger is on it,
/// `unselected()` when the finger leaves or lifts, and `activate()` when a tap
/// ends on it, which calls the callback with the item. Subclasses override
/// `selected` / `unselected` to show the pressed state (they should call the
/// base). The target named at building is not retained; it only forms the
/// callback. Main thread only.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);
    /// A callback that calls `method` on `target` (not retained).
    template <class T>
    static MenuItem* create(T* target, void (T::*method)(Ref*)) {
        MenuItem* item = create(bindCallback(target, method));
        if (item) item->target_ = target;
        return item;
    }

    bool init() override;
    /// Builds the item with its callback (which may be empty).
    virtual bool initWithCallback(const MenuCallback& callback);
    /// Builds the item calling `method` on `target` when activated.
    template <class T>
    bool init(T* target, void (T::*method)(Ref*)) {
        target_ = target;
        return initWithCallback(bindCallback(target, method));
    }

    /// Calls the callback with this item, when enabled (after telling the
    /// activate listener).
    virtual void activate();
    /// Called with every item activated, before its callback: the one place a
    /// tap on any menu item is seen (a click sound). Null to clear.
    static void setActivateListener(std::function<void(MenuItem* item)> listener);
    /// The finger is on the item.
    virtual void selected();
    /// The finger left the item or lifted.
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool isEnabled() const { return enabled_; }

    void setCallback(const MenuCallback& callback) { callback_ = callback; }
    /// The object the callback was bound to, if built from a target.
    Ref* getTarget() const { return target_; }

    /// The item's rectangle in its parent's space.
    Rect rect() const;
    /// True when the item can be hit at all: visible, with non-zero scale, and
    /// with an invertible node-to-world transform (no ancestor at scale 0).
    bool isHittable() const;
    /// True when `worldPoint` lies inside the item's content rectangle, tested
    /// in the item's own space.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    template <class T>
    static MenuCallback bindCallback(T* target, void (T::*method)(Ref*)) {
        if (!target || !method) return MenuCallback();
        return [target, method](Ref* sender) { (target->*method)(sender); };
    }

protected:
    MenuCallback callback_;
    Ref* target_ = nullptr;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
