/*
 * Turns the progress of a timed action into whole numbers shown by a CoinCount, one setCoinCount
 * call per update.
 */
#include "Classes/screens/nodes/CountFromTo.h"

#include "Classes/screens/nodes/CoinCount.h"
#include "engine/base/Log.h"

CountFromTo* CountFromTo::create(float duration, int start, int change) {
    auto* action = new CountFromTo();
    action->initWithDuration(duration);
    action->start_ = start;
    action->change_ = change;
    action->autorelease();
    return action;
}

void CountFromTo::startWithTarget(engine::Node* target) {
    ENGINE_ASSERT(dynamic_cast<CoinCount*>(target) != nullptr,
                  "CountFromTo needs a CoinCount target");
    ActionInterval::startWithTarget(target);
}

void CountFromTo::update(float t) {
    // The sum is a float cut toward zero: start 10 and change 5 show 12 at t = 0.5. Totals beyond
    // 16,777,216 may lose exact units.
    if (auto* count = dynamic_cast<CoinCount*>(target_))
        count->setCoinCount(static_cast<int>(start_ + change_ * t));
}

CountFromTo* CountFromTo::clone() const {
    return create(duration_, start_, change_);
}
