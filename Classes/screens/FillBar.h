#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}

/// The HUD's super-kick charge bar: an empty-bar picture with a filling
/// picture that grows to the right. The node is the size of the empty bar,
/// anchored at its centre. Both pictures are children. Main thread.
class FillBar : public engine::Node {
public:
    ENGINE_CREATE_FUNC(FillBar)

    /// Where the filling's lower-left corner sits inside the bar, points.
    static constexpr float kFillOffsetX = 17.f;
    static constexpr float kFillOffsetY = 14.f;

    bool init() override;
    /// Shows `percent` of the filling, clamped to 0..100.
    virtual void setFillPercent(float percent);

    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getFill() const { return fill_; }
    /// "SUPER KICK" over the bar, in the player's language.
    engine::LabelBMFont* getTitle() const { return title_; }

private:
    engine::Sprite* background_ = nullptr;
    engine::Sprite* fill_ = nullptr;
    engine::LabelBMFont* title_ = nullptr;
};
