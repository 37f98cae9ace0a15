#pragma once

#include <climits>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Action;
class LabelBMFont;
class RotateTo;
class Sprite;
}  // namespace engine

class FillBar;

/// The heads-up display of a game: the score, the super-kick charge bar, the
/// rocket-kick and bullet-time badges and the red tint that pulses while a
/// super kick is ready. It holds no game logic; the game screen hands it
/// every value. Its pictures and labels are children of the layer; the
/// fields only point at them. Main thread.
class GameScreenUI : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(GameScreenUI)

    ~GameScreenUI() override;

    /// Distance of the score labels from the screen edges, points.
    static constexpr float kMargin = 10.f;

    /// Builds and places every child; false only when the layer fails.
    bool init() override;

    /// Score label reads "Score: " and the score with a space before its
    /// last three digits.
    virtual void setDistance(int score);
    /// Highest-kick label (never shown) reads "Highest Kick: %d meters".
    virtual void setHighestKick(int meters);
    /// Fills the bar to charge / limit and starts the super-kick effects
    /// once the charge reaches the limit, stops them below it.
    virtual void setMegaKickFillWithLimit(float charge, float limit);
    /// Shakes the bar and pulses the red tint; does nothing while they run.
    virtual void showSuperKickBadge();
    /// Stops the shaking and fades the tint out; does nothing unless shown.
    virtual void hideSuperKickBadge();
    /// The clock badge slides in beside the bar.
    virtual void showBulletTime();
    /// The clock badge slides out to the left.
    virtual void hideBulletTime();
    /// Clears the super-kick effects; the bar and the score leave the screen.
    virtual void onGameDone();
    /// The rocket badge slides in beside the bar, waits 1 s and slides out.
    virtual void showRocketKick();

    bool isSuperKickShown() const { return superKickShown_; }
    engine::Sprite* getClockBadge() const { return clockBadge_; }
    engine::Sprite* getRocketBadge() const { return rocketBadge_; }
    engine::Sprite* getSuperKickBadge() const { return superKickBadge_; }
    FillBar* getFillBar() const { return fillBar_; }
    engine::LabelBMFont* getScoreLabel() const { return scoreLabel_; }
    engine::LabelBMFont* getHighestKickLabel() const { return highestKickLabel_; }
    engine::Sprite* getFadeVision() const { return fadeVision_; }

private:
    /// The visible rectangle with its origin at (0, 0).
    engine::Rect screenRect() const;
    void placeScoreLabel();
    void placeHighestKickLabel();
    /// Where a badge sits when shown: touching the bar's left side.
    engine::Vec2 badgeShownPosition() const;

    engine::Sprite* clockBadge_ = nullptr;
    engine::Sprite* rocketBadge_ = nullptr;
    bool superKickShown_ = false;
    engine::Sprite* superKickBadge_ = nullptr;
    FillBar* fillBar_ = nullptr;
    engine::LabelBMFont* scoreLabel_ = nullptr;
    engine::LabelBMFont* highestKickLabel_ = nullptr;
    engine::Sprite* fadeVision_ = nullptr;
    float margin_ = kMargin;
    // What the labels show, so that an unchanged value costs nothing. The
    // score label starts at 0; the highest-kick label starts with a text of
    // its own, so any first value is new.
    int shownScore_ = 0;
    int shownHighestKick_ = INT_MIN;
    std::string scoreText_;
    std::string scorePrefix_;
    std::string scoreSuffix_;
    std::string highestKickText_;
    // The super-kick effects are made once and run again each time (running
    // an action again restarts it), so a charge filling up or spent during
    // play allocates nothing. Retained.
    engine::RotateTo* shakeToA_ = nullptr;
    engine::RotateTo* shakeToB_ = nullptr;
    engine::Action* shake_ = nullptr;
    engine::Action* tintPulse_ = nullptr;
    engine::Action* tintOut_ = nullptr;
};

/// The score's digits with one space before the last three ("1 000",
/// " 999", "1234 567"), as on the HUD.
std::string formatScore(int score);
