#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Wraps an interval action and reshapes its progress curve.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

    /// The eased progress for a linear progress t in 0..1.
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    ActionInterval* inner_ = nullptr;
};

/// Declares an ease class with a create(action) and a clone.
#define ENGINE_DECLARE_EASE(Name)                           \
    class Name : public ActionEase {                        \
    public:                                                 \
        static Name* create(ActionInterval* action);        \
        float ease(float t) const override;                 \
        Name* clone() const override;                       \
    };

/// Pulls back a little before going (overshoot 1.70158).
ENGINE_DECLARE_EASE(EaseBackIn)
/// Overshoots a little and settles (overshoot 1.70158).
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)

#undef ENGINE_DECLARE_EASE

/// Elastic eases with a period (0.3 by default).
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return period_; }

protected:
    float period_ = 0.3f;
};

/// Winds up with growing swings, then goes.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
};

/// Goes, then swings around the end and settles.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
};

}  // namespace engine
