#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Ref;
class Sprite;
}  // namespace engine
class ScaleImageMenuItem;

/// The main menu's two round switches, sound effects and music, side by side
/// in the top right corner of the visible rectangle. A red slash marks one
/// that is off. A tap flips it, is heard at once and is kept in the player's
/// profile for the next start. Main thread.
class SoundSwitches : public engine::Node {
public:
    static SoundSwitches* create();
    bool init() override;

    void onSound(engine::Ref* sender);
    void onMusic(engine::Ref* sender);

    ScaleImageMenuItem* getSoundItem() const { return soundItem_; }
    ScaleImageMenuItem* getMusicItem() const { return musicItem_; }
    /// The slashes shown when a switch is off.
    engine::Sprite* getSoundOffMark() const { return soundOff_; }
    engine::Sprite* getMusicOffMark() const { return musicOff_; }

    /// Gap between the switches and from the corner, points.
    static constexpr float kMargin = 6.f;

private:
    /// Shows the profile's switches and applies them to the sound.
    void refresh();

    ScaleImageMenuItem* soundItem_ = nullptr;
    ScaleImageMenuItem* musicItem_ = nullptr;
    engine::Sprite* soundOff_ = nullptr;
    engine::Sprite* musicOff_ = nullptr;
};
