#pragma once

#include "engine/sprite/Sprite.h"

namespace engine {
class LabelBMFont;
}
class KvRepeatableSprite;

/// The progress bar of a feature being unlocked, on the end-of-game panel:
/// the feature's icon and title over a "shop-item-background.png" box, a bar
/// whose scrolling fill shows the progress, and a pulsing "unlock now" badge
/// hanging below the box. Opacity set on the node goes to every part. Main
/// thread.
class ButtonLabel;

class UnlockFeatureNode : public engine::Sprite {
public:
    /// Seconds for the fill's texture to scroll by the screen's width.
    static constexpr float kFillScrollSeconds = 4.f;

    /// A bar for feature `index` (0 rocket kick, 1 bullet time); nullptr when
    /// the box picture cannot be loaded.
    static UnlockFeatureNode* create(int index);

    using Sprite::init;
    virtual bool initAsUnlockFeatureNode(int index);
    /// Hides the "unlock now" badge.
    virtual void hideUnlock();
    void setOpacity(uint8_t opacity) override;

    /// Fills the bar to `fraction` (0 to 1) at once.
    void setFill(float fraction);
    /// Fills the bar to `fraction` over `duration` seconds.
    void animateFillTo(float duration, float fraction);

    engine::Sprite* getUnlockNowBadge() const { return unlockNow_; }
    /// "Unlock Now!" on the badge, in the player's language.
    ButtonLabel* getUnlockNowLabel() const { return unlockNowLabel_; }
    engine::LabelBMFont* getTitle() const { return title_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getFillBackground() const { return fillBackground_; }
    KvRepeatableSprite* getFill() const { return fill_; }
    /// The fill's width for `fraction`: the bar's inside width times it.
    float fillWidthFor(float fraction) const;

private:
    engine::Sprite* unlockNow_ = nullptr;
    ButtonLabel* unlockNowLabel_ = nullptr;
    engine::LabelBMFont* title_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* fillBackground_ = nullptr;
    KvRepeatableSprite* fill_ = nullptr;
};
