#include "Classes/screens/Praise.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/screens/ConstFunction.h"
#include "Classes/screens/PraiseDelegate.h"
#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/SequenceFunction.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/Layout.h"
#include "libs/localized-strings/LocalizedString.h"
#include "libs/localized-strings/StringsPropertiesLoader.h"

using engine::Rect;

namespace {
const char* const kPraiseFont = "marker-felt-36.fnt";
constexpr float kPointsPerMeter = 32.f;
// Steps between the starts of the praise levels 1 to 8, in lower limits.
constexpr float kLevelSteps[] = {1.5f, 0.75f, 1.f, 1.f, 1.5f, 1.5f, 2.f, 1.f};
// The live height grows from a quarter size to double over 50 m.
constexpr float kLiveScaleMin = 0.25f;
constexpr float kLiveScaleMax = 2.f;
constexpr float kLiveScaleMeters = 50.f;
constexpr float kPraiseScaleMin = 1.5f;
constexpr float kPraiseScaleMax = 2.f;
const char* const kDefaultPraise = "Superb!";

Rect visibleRect() {
    engine::Director* d = engine::Director::getInstance();
    return Rect(d->getVisibleOrigin(), d->getVisibleSize());
}
}  // namespace

Praise::~Praise() {
    delete praiseFunction_;
    engine::releaseAndNull(heightShrink_);
    for (engine::Action*& pop : praisePop_) engine::releaseAndNull(pop);
}

bool Praise::init() {
    if (!Layer::init()) return false;
    heightLowerLimit_ = engine::Director::getInstance()->getVisibleSize().height / kPointsPerMeter;

    auto* levels = new SequenceFunction<int, float>();
    float start = 0;
    levels->add(new ConstFunction<int, float>(0), start);
    int level = 1;
    for (float step : kLevelSteps) {
        start += step * heightLowerLimit_;
        levels->add(new ConstFunction<int, float>(level++), start);
    }
    praiseFunction_ = levels;

    engine::assignRetained(heightShrink_,
                           engine::Sequence::create({engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.8f)),
                                                     engine::ScaleTo::create(0.1f, 0)}));
    for (int l = 1; l <= kPraiseLevels; ++l) {
        float s = std::clamp(l * 2.f / 10.f + 1.f, kPraiseScaleMin, kPraiseScaleMax);
        engine::assignRetained(praisePop_[l],
                               engine::Sequence::create({engine::DelayTime::create(0),
                                                         engine::EaseBackOut::create(engine::ScaleTo::create(0.1f, s)),
                                                         engine::ScaleTo::create(0.1f, s + 0.5f),
                                                         engine::EaseElasticIn::create(engine::ScaleTo::create(0.5f, s)),
                                                         engine::ScaleTo::create(0.1f, 0)}));
    }

    heightLabel_ = bitmapLabel("0", kPraiseFont);
    praiseLabel_ = bitmapLabel("", kPraiseFont);
    addChild(heightLabel_);
    addChild(praiseLabel_);
    heightLabel_->setVisible(false);
    praiseLabel_->setVisible(false);
    return true;
}

int Praise::getPraiseLevel(float meters) {
    return praiseFunction_->getValue(meters);
}

float Praise::getHeightLowerLimit() {
    return heightLowerLimit_;
}
void Praise::setHeightLowerLimit(float meters) {
    heightLowerLimit_ = meters;
}
PraiseDelegate* Praise::getDelegate() {
    return delegate_;
}
void Praise::setDelegate(PraiseDelegate* delegate) {
    delegate_ = delegate;
}
void Praise::onKick() {
    praised_ = false;
}

void Praise::placeHeightLabel() {
    Rect visible = visibleRect();
    Layout(heightLabel_)
        .horizontalCenterOf(visible, 0)
        .verticalCenterOf(visible, 1.5f * heightLabel_->getContentSize().height)
        .setPosition();
}

void Praise::updateBallHeight(float height, bool rising) {
    if (!rising) {
        if (pending_) {
            pending_ = false;
            givePraise();
        }
        return;
    }
    float meters = height / kPointsPerMeter;
    if (meters < heightLowerLimit_) return;

    praiseHeight_ = meters;
    pending_ = true;
    praiseLabel_->setVisible(false);
    heightLabel_->setVisible(true);
    char text[32];
    std::snprintf(text, sizeof text, "%d m", static_cast<int>(meters));
    heightLabel_->setString(text);
    placeHeightLabel();

    float scale = std::clamp((meters - heightLowerLimit_) / kLiveScaleMeters + kLiveScaleMin,
                             kLiveScaleMin, kLiveScaleMax);
    // A jitter of up to 0.09 each frame.
    heightLabel_->setScale(scale + static_cast<float>(lrand48() % 10) / 100.f);
}

void Praise::givePraise() {
    if (praised_) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d m", static_cast<int>(praiseHeight_));
    heightLabel_->setString(text);
    placeHeightLabel();

    heightLabel_->stopAllActions();
    praiseLabel_->stopAllActions();
    heightLabel_->setScale(1.5f);
    // Ease back-in of a scale to 0.8 over 0.5 s, then a scale to 0 over 0.1 s.
    heightLabel_->runAction(heightShrink_);

    int level = praiseFunction_->getValue(praiseHeight_);
    if (level == 0) return;
    praised_ = true;

    char key[32];
    std::snprintf(key, sizeof key, "Praise%d", level);
    std::string word =
        LocalizedString(StringsPropertiesLoader::sharedLoader()->getString(key, kDefaultPraise));
    praiseLabel_->setString(word);
    praiseLabel_->setVisible(true);
    Layout(praiseLabel_)
        .horizontalCenterOf(visibleRect(), 0)
        .belowOf(heightLabel_, praiseLabel_->getContentSize().height / 2)
        .setPosition();

    praiseLabel_->setScale(0);
    // To s = clamp(level × 2 / 10 + 1, 1.5, 2): after a delay of 0 s, ease
    // back-out to s over 0.1 s, to s + 0.5 over 0.1 s, ease elastic-in back to
    // s over 0.5 s, to 0 over 0.1 s.
    praiseLabel_->runAction(praisePop_[std::clamp(level, 1, kPraiseLevels)]);

    if (delegate_) delegate_->praiseGiven(praiseHeight_);
}
