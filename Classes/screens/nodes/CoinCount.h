#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

/// The look of a `CoinCount`.
using CoinCountStyleTag = int;
/// Small coin after the number, 24-point font.
constexpr CoinCountStyleTag kCoinCountSmall = 0;
/// Medium coin after the number, 36-point font (also any unknown style).
constexpr CoinCountStyleTag kCoinCountMedium = 1;
/// Small coin before the number, the number right aligned.
constexpr CoinCountStyleTag kCoinCountSmallIconFirst = 2;
/// Smiley after the number.
constexpr CoinCountStyleTag kCoinCountSmiley = 3;

/// A number next to a coin (or smiley) icon, with an optional suffix right
/// after the number. The node's content size spans both, anchored at its
/// centre; the icon and label are children. Main thread.
class CoinCount : public engine::Node {
public:
    /// A counter of `style` showing `value` then `suffix`; autoreleased.
    static CoinCount* create(CoinCountStyleTag style, int value, const std::string& suffix);

    using Node::init;
    virtual bool init(CoinCountStyleTag style, int value, const std::string& suffix);
    /// Shows `value` and lays out the label and icon again.
    virtual void setCoinCount(int value);

    engine::LabelBMFont* getLabel() const { return label_; }
    engine::Sprite* getIcon() const { return icon_; }
    CoinCountStyleTag getStyle() const { return style_; }

private:
    std::string suffix_;
    engine::LabelBMFont* label_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    CoinCountStyleTag style_ = kCoinCountSmall;
};
