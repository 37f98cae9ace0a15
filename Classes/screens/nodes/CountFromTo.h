#pragma once

#include "engine/actions/ActionInterval.h"

/// Counts a `CoinCount` from a start value through start + change over the
/// duration (seconds). Any other target shows the assertion box and is left
/// alone. Autoreleased like every action.
class CountFromTo : public engine::ActionInterval {
public:
    static CountFromTo* create(float duration, int start, int change);

    void startWithTarget(engine::Node* target) override;
    /// Shows start + change × t, truncated.
    void update(float t) override;
    CountFromTo* clone() const override;

    int getStart() const { return start_; }
    int getChange() const { return change_; }

private:
    int start_ = 0;
    int change_ = 0;
};
