#pragma once

/// Told when the end-of-game panel has finished its animation.
class EndGameDelegate {
public:
    virtual ~EndGameDelegate() = default;
    virtual void onGameEnded() = 0;
};
