#pragma once

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

/// The small "badge.png" counter on every Shop button: how many upgrade
/// types the player can afford now. Hidden at 0. A child of its button,
/// overlapping the button's top right corner. Main thread.
class ShopBadge : public engine::Node {
public:
    /// Makes a badge for the player's coins, adds it to `button` and returns it.
    static ShopBadge* createWithShopButton(engine::Node* button);

    using Node::init;
    /// Builds the badge with the count for the player's coins and places it
    /// on `button` (added as its child).
    virtual bool initWithShopButton(engine::Node* button);
    /// Shows `count`; hides the badge when `count` < 1.
    virtual void updateWithCount(int count);

    engine::LabelBMFont* getCountLabel() const { return countLabel_; }

private:
    engine::LabelBMFont* countLabel_ = nullptr;
};
