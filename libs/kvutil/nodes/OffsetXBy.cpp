/*
 * Moves a sprite's repeat offset from the value it has when the action starts. startWithTarget
 * checks the target's type and records the base, and each update sets base plus the scaled delta;
 * valid_ carries the result of that check to update.
 */
#include "libs/kvutil/nodes/OffsetXBy.h"

#include <new>

#include "engine/base/Log.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"

OffsetXBy* OffsetXBy::create(float duration, int dx) {
    OffsetXBy* action = new (std::nothrow) OffsetXBy();
    if (action && action->initWithDuration(duration, dx)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool OffsetXBy::initWithDuration(float duration, int dx) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    delta_ = dx;
    return true;
}

void OffsetXBy::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<KvRepeatableSprite*>(target);
    valid_ = sprite != nullptr;
    ENGINE_ASSERT(valid_, "OffsetXBy needs a KvRepeatableSprite");
    if (sprite) start_ = static_cast<int>(sprite->getRepeatOffsetX());
}

void OffsetXBy::update(float t) {
    if (!valid_) return;
    auto* sprite = static_cast<KvRepeatableSprite*>(getTarget());
    // Computed from the start, not from the last offset, so rounding does not build up. The cast
    // truncates toward zero: start_ 10, delta_ -5 and t 0.5 give 10 - 2 = 8.
    sprite->setRepeatOffsetX(static_cast<float>(start_ + static_cast<int>(delta_ * t)));
}

OffsetXBy* OffsetXBy::clone() const {
    OffsetXBy* copy = new (std::nothrow) OffsetXBy();
    if (copy) {
        copy->initWithDuration(getDuration(), delta_);
        copy->autorelease();
    }
    return copy;
}
