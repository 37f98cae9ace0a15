#include "Classes/screens/Praise.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/GameAudio.h"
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
// The word grows by this much at the top of its pop.
constexpr float kPraisePulse = 0.5f;
// Room kept between a praise word at its largest and the screen's sides.
constexpr float kPraiseMargin = 10.f;
// Room between the height label and the praise word at its largest.
constexpr float kPraiseGap = 2.f;

float praiseScale(int level) { return std::clamp(level * 2.f / 10.f + 1.f, kPraiseScaleMin, kPraiseScaleMax); }

Rect visibleRect() {
    engine::Director* d = engine::Director::getInstance();
    return Rect(d->getVisibleOrigin(), d->getVisibleSize());
}

// "%d m": the live height is written every frame the ball rises, so without
// the formatting machinery (the digits fit a short string's own storage).
std::string metersText(int meters) {
    std::string text = std::to_string(meters);
    text += " m";
    return text;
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
        float s = praiseScale(l);
        engine::assignRetained(praisePop_[l],
                               engine::Sequence::create({engine::DelayTime::create(0),
                                                         engine::EaseBackOut::create(engine::ScaleTo::create(0.1f, s)),
                                                         engine::ScaleTo::create(0.1f, s + kPraisePulse),
                                                         engine::EaseElasticIn::create(engine::ScaleTo::create(0.5f, s)),
                                                         engine::ScaleTo::create(0.1f, 0)}));
    }

    heightLabel_ = bitmapLabel("0", kPraiseFont);
    praiseLabel_ = bitmapLabel("", kPraiseFont);
    addChild(heightLabel_);
    // The word pops inside a holder whose own scale makes a long word fit the
    // screen at the top of its pop; the pop itself stays the same for every word.
    praiseFit_ = engine::Node::create();
    praiseFit_->addChild(praiseLabel_);
    addChild(praiseFit_);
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
    heightLabel_->setString(metersText(static_cast<int>(meters)));
    placeHeightLabel();

    float scale = std::clamp((meters - heightLowerLimit_) / kLiveScaleMeters + kLiveScaleMin,
                             kLiveScaleMin, kLiveScaleMax);
    // A jitter of up to 0.09 each frame.
    heightLabel_->setScale(scale + static_cast<float>(lrand48() % 10) / 100.f);
}

void Praise::givePraise() {
    // Every fall shrinks the live height away; a second fall after a praise
    // gives no new word.
    heightLabel_->setString(metersText(static_cast<int>(praiseHeight_)));
    placeHeightLabel();

    heightLabel_->stopAllActions();
    praiseLabel_->stopAllActions();
    heightLabel_->setScale(1.5f);
    // Ease back-in of a scale to 0.8 over 0.5 s, then a scale to 0 over 0.1 s.
    heightLabel_->runAction(heightShrink_);

    if (praised_) return;
    int level = praiseFunction_->getValue(praiseHeight_);
    if (level == 0) return;
    praised_ = true;
    GameAudio::sharedGameAudio()->praise(level);

    char key[32];
    std::snprintf(key, sizeof key, "Praise%d", level);
    std::string word =
        LocalizedString(StringsPropertiesLoader::sharedLoader()->getString(key, kDefaultPraise));
    praiseLabel_->setString(word);
    praiseLabel_->setVisible(true);
    const int pop = std::clamp(level, 1, kPraiseLevels);
    const float peak = praiseScale(pop) + kPraisePulse;
    praiseLabel_->setPosition(engine::Vec2());
    praiseLabel_->setScale(0);
    const float fit = Layout::fitScale(praiseLabel_, visibleRect(), kPraiseMargin, peak) / peak;
    praiseFit_->setScale(fit);
    // Below the height label by half the word's height at the top of its pop,
    // so that the two never cover each other.
    const float halfPeakHeight = praiseLabel_->getContentSize().height * peak * fit / 2;
    praiseFit_->setPosition(Layout(praiseLabel_)
                                .horizontalCenterOf(visibleRect(), 0)
                                .belowOf(heightLabel_, halfPeakHeight + kPraiseGap)
                                .getPosition());

    // To s = clamp(level × 2 / 10 + 1, 1.5, 2): after a delay of 0 s, ease
    // back-out to s over 0.1 s, to s + 0.5 over 0.1 s, ease elastic-in back to
    // s over 0.5 s, to 0 over 0.1 s.
    praiseLabel_->runAction(praisePop_[pop]);

    if (delegate_) delegate_->praiseGiven(praiseHeight_);
}
