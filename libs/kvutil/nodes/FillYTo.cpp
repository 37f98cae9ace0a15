/*
 * Animates a gauge's fill in a straight line: the start records the current fill and the
 * difference to the end, and each update sets a point between them.
 */
#include "libs/kvutil/nodes/FillYTo.h"

#include <new>

#include "engine/base/Log.h"
#include "libs/kvutil/nodes/FillSprite.h"

FillYTo* FillYTo::create(float duration, float fill) {
    FillYTo* action = new (std::nothrow) FillYTo();
    if (action && action->initWithDuration(duration, fill)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool FillYTo::initWithDuration(float duration, float fill) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    end_ = fill;
    return true;
}

void FillYTo::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<FillSprite*>(target);
    valid_ = sprite != nullptr;
    ENGINE_ASSERT(valid_, "FillYTo needs a FillSprite");
    if (!sprite) return;
    start_ = sprite->getFillY();
    // From 0.2 to 0.8 the change is 0.6, so t = 0.5 sets 0.5.
    change_ = end_ - start_;
}

void FillYTo::update(float t) {
    if (!valid_) return;
    // The unchecked cast relies on valid_, which the dynamic_cast at the start decided.
    static_cast<FillSprite*>(getTarget())->setFillY(start_ + change_ * t);
}

FillYTo* FillYTo::clone() const {
    return create(getDuration(), end_);
}
