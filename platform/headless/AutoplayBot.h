#pragma once

#include "engine/base/Geometry.h"

class GameScreen;

namespace skykick::headless {

/// A player for the headless runner. Once per frame, before the frame runs,
/// it looks at what a player sees (where the ball, the camera and the red
/// line are, whether "Touch to continue..." shows) and moves one finger
/// through the engine's input funnel, in design points, as a finger
/// would: a quick upward swipe through the falling ball while it is below the
/// red line, steering it back towards the middle, and a tap to continue after
/// the end of the game. It never touches the game's state. Main thread.
class AutoplayBot {
public:
    /// Acts on `screen` (nullptr: between screens, the finger is lifted).
    void beforeFrame(GameScreen* screen);
    /// Forgets what it saw of the previous screen.
    void reset();
    /// Taps on "Touch to continue..." so far.
    int getContinueTaps() const { return continueTaps_; }
    /// Swipes started so far.
    long getSwipes() const { return swipes_; }

private:
    enum class Phase { Idle, Began, Moved };

    void touchBegan(const engine::Vec2& p);
    void touchMoved(const engine::Vec2& p);
    void touchEnded(const engine::Vec2& p);

    Phase phase_ = Phase::Idle;
    bool fingerDown_ = false;
    engine::Vec2 fingerAt_;
    bool seen_ = false;
    engine::Vec2 lastBallWorld_;
    engine::Vec2 lastBallScreen_;
    engine::Vec2 steer_;
    int stillFrames_ = 0;
    int cooldown_ = 0;
    int continueVisibleFrames_ = 0;
    bool continueTapped_ = false;
    int continueTaps_ = 0;
    long swipes_ = 0;
};

}  // namespace skykick::headless
