/*
 * Bends the progress of a wrapped action without changing its duration. ActionInterval::step()
 * produces linear t, ActionEase::update() maps it through ease(), and the result goes straight to
 * the inner action's update(), so the inner clock is not used. Back and elastic curves leave the
 * range 0 to 1 on the way, and inner actions receive those values as they are.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/base/Geometry.h"

namespace engine {

namespace {
// A larger value pulls back further; this one takes EaseBackIn down to about -0.1, near t = 0.42.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

ActionEase::~ActionEase() { releaseAndNull(inner_); }

bool ActionEase::initWithAction(ActionInterval* action) {
    // The inner action is retained here and released in the destructor. The ease takes over its
    // duration as it is now, so later changes to the inner one are not followed.
    assignRetained(inner_, action);
    return initWithDuration(action ? action->getDuration() : 0.f);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

// Each ease is built the same way: allocate, wrap the action, autorelease.
#define ENGINE_DEFINE_EASE(Name, expression)             \
    Name* Name::create(ActionInterval* action) {         \
        if (!action) return nullptr;                     \
        Name* e = new Name();                            \
        e->initWithAction(action);                       \
        e->autorelease();                                \
        return e;                                        \
    }                                                    \
    Name* Name::clone() const { return create(inner_->clone()); } \
    float Name::ease(float t) const { expression }

// At t = 0.5 this gives 0.25 * (1.351 - 1.702), about -0.088, so a move is then behind its start.
// The exponential curves below test their fixed end because the power alone would miss it by
// 2^-10, about 0.001.
ENGINE_DEFINE_EASE(EaseBackIn, {
    return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
})
ENGINE_DEFINE_EASE(EaseBackOut, {
    float u = t - 1.f;
    return u * u * ((kBackOvershoot + 1.f) * u + kBackOvershoot) + 1.f;
})
ENGINE_DEFINE_EASE(EaseSineIn, { return 1.f - std::cos(t * kPi / 2.f); })
ENGINE_DEFINE_EASE(EaseSineOut, { return std::sin(t * kPi / 2.f); })
ENGINE_DEFINE_EASE(EaseSineInOut, { return -0.5f * (std::cos(kPi * t) - 1.f); })
ENGINE_DEFINE_EASE(EaseExponentialIn, {
    return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
})
ENGINE_DEFINE_EASE(EaseExponentialOut, {
    return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
})

#undef ENGINE_DEFINE_EASE

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    if (!action) return nullptr;
    EaseElasticIn* e = new EaseElasticIn();
    e->initWithAction(action);
    e->period_ = period;
    e->autorelease();
    return e;
}

float EaseElasticIn::ease(float t) const {
    // The exact ends are returned directly, since the formula leaves a small remainder at t = 0.
    // period_ must not be zero, as it is a divisor.
    if (t == 0.f || t == 1.f) return t;
    // A quarter period of shift puts the sine at its peak when u is 0, so the curve meets 1 at the
    // end.
    float s = period_ / 4.f;
    float u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * std::sin((u - s) * 2.f * kPi / period_);
}

EaseElasticIn* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    if (!action) return nullptr;
    EaseElasticOut* e = new EaseElasticOut();
    e->initWithAction(action);
    e->period_ = period;
    e->autorelease();
    return e;
}

float EaseElasticOut::ease(float t) const {
    if (t == 0.f || t == 1.f) return t;
    float s = period_ / 4.f;
    // The swing fades as t grows. With period 0.3, t = 0.15 gives 2^-1.5 * 1 + 1, about 1.35, the
    // first overshoot.
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period_) + 1.f;
}

EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }

}  // namespace engine
