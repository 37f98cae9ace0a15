/*
 * Changes one node property over time. The usual pattern is to record the node's current value in
 * startWithTarget() and then compute each new value from that start and t, so frames don't
 * accumulate rounding errors and a restart begins from the node's state at that moment. The "To"
 * actions hold an end value, the "By" actions a change. Since values are set outright, other
 * changes to the same property during the run are overwritten.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // The difference is taken in float because it may be negative: from 200 to 100 at t = 0.25
    // gives 175. Results fit a byte for t in 0 to 1.
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}
}  // namespace

// Each create() allocates, sets the duration, fills the fields and
// autoreleases.
#define ENGINE_ACTION_FACTORY(Type, ...) \
    Type* a = new Type();                \
    a->initWithDuration(duration);       \
    __VA_ARGS__;                         \
    a->autorelease();                    \
    return a

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    // The macro ends with its own return, so nothing may follow it.
    ENGINE_ACTION_FACTORY(MoveTo, a->end_ = position);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Needs a non-null target, unlike update(), which checks target_ because stop() clears it.
    start_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    ENGINE_ACTION_FACTORY(MoveBy, a->delta_ = delta);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read again on each start, which is why a repeated MoveBy adds up.
    start_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ENGINE_ACTION_FACTORY(ScaleTo, a->endX_ = scaleX; a->endY_ = scaleY);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_)
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ENGINE_ACTION_FACTORY(ScaleBy, a->byX_ = scaleX; a->byY_ = scaleY);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
// Moves the factor from 1 to byX_ and byY_ and multiplies the start scale. From scale 2 with a
// factor of 3, t = 0.5 gives 2 * 2 = 4 and the end is 6.
void ScaleBy::update(float t) {
    if (target_)
        target_->setScale(startX_ * (1.f + (byX_ - 1.f) * t), startY_ * (1.f + (byY_ - 1.f) * t));
}
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

RotateTo* RotateTo::create(float duration, float degrees) {
    ENGINE_ACTION_FACTORY(RotateTo, a->end_ = degrees);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, so start_ lies between -360 and 360, both excluded.
    start_ = std::fmod(target->getRotation(), 360.f);
    diff_ = end_ - start_;
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
    // node turns on to 370 rather than back. One correction is enough while the difference is
    // within 540 either way.
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) {
    ENGINE_ACTION_FACTORY(RotateBy, a->by_ = degrees);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, and by_ isn't either, so 720 degrees makes two full turns.
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + by_ * t);
}
RotateBy* RotateBy::clone() const { return create(duration_, by_); }

// The macro needs a statement to place, and (void)0 fills that slot when there are no fields to
// set.
FadeIn* FadeIn::create(float duration) { ENGINE_ACTION_FACTORY(FadeIn, (void)0); }
void FadeIn::update(float t) {
    // Runs from 0 to 255 whatever opacity the node had, as no start value is recorded; FadeTo is
    // the one that begins at the current opacity.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(255.f * t)));
}
FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) { ENGINE_ACTION_FACTORY(FadeOut, (void)0); }
void FadeOut::update(float t) {
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(255.f * (1.f - t))));
}
FadeOut* FadeOut::clone() const { return create(duration_); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    ENGINE_ACTION_FACTORY(FadeTo, a->end_ = opacity);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}
FadeTo* FadeTo::clone() const { return create(duration_, end_); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    // The comma inside Color3B(...) is protected by its parentheses, and the macro is variadic in
    // any case.
    ENGINE_ACTION_FACTORY(TintTo, a->end_ = Color3B(r, g, b));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
// Each channel is blended and rounded on its own.
void TintTo::update(float t) {
    if (target_)
        target_->setColor(Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                                  lerpByte(start_.b, end_.b, t)));
}
TintTo* TintTo::clone() const { return create(duration_, end_.r, end_.g, end_.b); }

// Has no update() of its own, so the empty one in Action runs and only the duration counts, for
// example as a gap in a Sequence.
DelayTime* DelayTime::create(float duration) { ENGINE_ACTION_FACTORY(DelayTime, (void)0); }
DelayTime* DelayTime::clone() const { return create(duration_); }

}  // namespace engine
