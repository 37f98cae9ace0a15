#pragma once

#include "Classes/screens/Function.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
}

class PraiseDelegate;

/// The game screen's layer that comments on high kicks. While the ball
/// climbs above one screen height it shows the live height in meters; when
/// the ball stops climbing it shows the height reached and, for a high
/// enough one, a praise word (levels 1 to 8, texts from the "Praise%d"
/// tuning keys). The first praise after each kick goes to the delegate.
/// Heights are in meters (32 points each). Owns its praise function; the
/// labels are children. Main thread.
class Praise : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(Praise)

    ~Praise() override;
    /// Builds the level table and the two hidden labels; false only when the layer fails.
    bool init() override;

    /// Called every frame with the ball's height in world points and whether
    /// it is climbing.
    virtual void updateBallHeight(float height, bool rising);
    /// Meters below which nothing is shown (one visible screen height).
    virtual float getHeightLowerLimit();
    virtual void setHeightLowerLimit(float meters);
    virtual PraiseDelegate* getDelegate();
    /// Not owned.
    virtual void setDelegate(PraiseDelegate* delegate);
    /// Shows the height reached and, once per kick, the praise word for it.
    virtual void givePraise();
    /// A kick (or a bomb hit): the next climb may be praised again.
    void onKick();

    /// The praise level (0 to 8) of a height in meters.
    int getPraiseLevel(float meters);
    float getPraiseHeight() const { return praiseHeight_; }
    bool isPraised() const { return praised_; }
    bool isPending() const { return pending_; }
    engine::LabelBMFont* getHeightLabel() const { return heightLabel_; }
    engine::LabelBMFont* getPraiseLabel() const { return praiseLabel_; }

private:
    void placeHeightLabel();

    float heightLowerLimit_ = 0.f;
    PraiseDelegate* delegate_ = nullptr;
    Function<int, float>* praiseFunction_ = nullptr;
    float praiseHeight_ = 0.f;
    bool praised_ = false;
    bool pending_ = false;
    engine::LabelBMFont* heightLabel_ = nullptr;
    engine::Node* praiseFit_ = nullptr;
    engine::LabelBMFont* praiseLabel_ = nullptr;
    // The animations are made once and run again on every praise (running
    // an action again restarts it), so a praise during play allocates
    // nothing. Retained; index = praise level.
    static constexpr int kPraiseLevels = 8;
    engine::Action* heightShrink_ = nullptr;
    engine::Action* praisePop_[kPraiseLevels + 1] = {};
};
