#pragma once

#include <initializer_list>

#include "engine/scene/Layer.h"

namespace engine {

class Array;
class MenuItem;

/// Touch priority every menu registers with. It comes before 0, so buttons get
/// their taps before the full-screen layers that swallow touches at 0.
constexpr int kMenuTouchPriority = -128;

/// A layer holding `MenuItem` children that turns taps into item activations.
///
/// The menu registers as a swallowing targeted handler at `kMenuTouchPriority`
/// while it is on stage. It claims a touch only when the menu and all its
/// ancestors are visible and the touch lands on a hittable item (visible,
/// non-zero scale, tested in the item's own space). Began selects the item
/// under the finger, moved moves the highlight, ended unselects and activates
/// the item under the finger, cancelled unselects. One finger at a time. The
/// menu sits at (0, 0) and does not lay out its items. Main thread only.
class Menu : public Layer {
public:
    enum class State { Waiting, TrackingTouch };

    static Menu* create();
    /// A menu of the items (nullptr entries are skipped), in order.
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    /// A menu of the `MenuItem`s in the array, in order.
    static Menu* createWithArray(Array* items);
    static Menu* createWithItem(MenuItem* item);

    bool init() override;
    virtual bool initWithArray(Array* items);

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

    /// Whether the menu reacts to touches at all.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool isEnabled() const { return enabled_; }

    State getState() const { return state_; }
    /// The item under the finger while tracking, else the last one touched.
    MenuItem* getHighlightedItem() const { return highlightedItem_; }

    /// The topmost hittable, enabled item containing the touch, or nullptr.
    virtual MenuItem* itemForTouch(const Touch* touch) const;

protected:
    State state_ = State::Waiting;
    /// Not retained: it is a child of the menu while it is highlighted.
    MenuItem* highlightedItem_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
