#include "Classes/screens/Tutorial.h"

#include "Classes/play/Ball.h"
#include "Classes/screens/FillBar.h"
#include "Classes/screens/GameScreen.h"
#include "Classes/screens/GameScreenUI.h"
#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/TutorialDelegate.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/SlashLine.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"
#include "libs/localized-strings/LocalizedString.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::EaseBackIn;
using engine::MoveBy;
using engine::MoveTo;
using engine::Rect;
using engine::Sequence;
using engine::Vec2;

namespace {
const char* const kCaptionFont = "impact-32.fnt";
constexpr float kCaptionWidthFraction = 0.9f;
// Room between a caption and the super-kick bar below it.
constexpr float kCaptionAboveBar = 4.f;
constexpr float kUnbounded = 1e5f;
constexpr float kCaptionMoveTime = 0.5f;
constexpr float kCaptionShrinkTime = 0.5f;
constexpr float kReadingTime = 3.0f;
constexpr float kLastReadingTime = 1.5f;
// The ball is shown this far above the red line.
constexpr float kAboveRedLine = 50.f;

enum CaptionPlace { kCaptionUpperQuarter, kCaptionUnderBottom, kCaptionMiddle };
}  // namespace

Tutorial::~Tutorial() {
    // The hand's script calls back into this layer: it must not outlive it.
    if (hand_) {
        hand_->stopAllActions();
        hand_->release();
    }
    if (drawing_) drawing_->release();
}

bool Tutorial::getTutorialRunning() {
    return tutorialRunning_;
}
TutorialDelegate* Tutorial::getDelegate() {
    return delegate_;
}
void Tutorial::setDelegate(TutorialDelegate* delegate) {
    delegate_ = delegate;
}

bool Tutorial::initWithScreen(GameScreen* screen) {
    if (!Layer::init()) return false;
    screen_ = screen;
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    float w = visible.width;
    float h = visible.height;

    if (KvRepeatableSprite* redLine = screen->getKickLine())
        redLinePosition_ = redLine->getPosition();
    scheduleUpdate();
    setPosition(director->getVisibleOrigin());

    engine::Node* world = screen->getWorldNode();
    drawing_ = KvDrawing::create();
    drawing_->retain();
    world->addChild(drawing_);
    hand_ = spriteOrEmpty("hand.png");
    hand_->retain();
    world->addChild(hand_);

    // Reference points, taken before anything moves.
    Ball* ball = screen->getBall();
    float ballHeight = ball->getContentSize().height;
    float handHeight = hand_->getContentSize().height;
    Vec2 ball0 = ball->getPosition();
    Vec2 world0 = world->getPosition();
    Vec2 c(ball0.x, redLinePosition_.y + ballHeight / 2 + kAboveRedLine);
    Layout(hand_)
        .belowOf(ball, 0)
        .horizontalCenterOf(ball, hand_->getContentSize().width / 2)
        .setPosition();
    Vec2 hand0 = hand_->getPosition();
    Vec2 stroke(0, kHandStroke);

    // Three strokes: under the ball, through the red line, and under the
    // ball again; then the hand leaves to the right.
    hand_->runAction(Sequence::create({
        DelayTime::create(2.75f),
        MoveBy::create(0.5f, -stroke),
        CallFunc::create([this] { startTrackingHandWithSlash(); }),
        EaseBackIn::create(MoveBy::create(0.75f, stroke)),
        CallFunc::create([this] { stopTrackingHandWithSlash(); }),
        DelayTime::create(0.5f),
        MoveTo::create(2.0f, Vec2(hand0.x, c.y - ballHeight / 2 - kHandStroke - handHeight / 2)),
        CallFunc::create([this] { startTrackingHandWithSlash(); }),
        EaseBackIn::create(MoveBy::create(1.5f, stroke)),
        CallFunc::create([this] { stopTrackingHandWithSlash(); }),
        DelayTime::create(0.5f),
        MoveTo::create(1.0f, hand0 - stroke),
        CallFunc::create([this] { startTrackingHandWithSlash(); }),
        MoveBy::create(1.5f, stroke),
        CallFunc::create([this] { stopTrackingHandWithSlash(); }),
        DelayTime::create(3.5f),
        MoveBy::create(0.5f, Vec2(2 * w, 0)),
    }));

    // The ball's sprite only: the physics stands still meanwhile.
    ball->runAction(Sequence::create({
        DelayTime::create(4.0f),
        MoveTo::create(0.5f, c),
        DelayTime::create(3.0f),
        MoveBy::create(1.0f, Vec2(0, -kAboveRedLine)),
        MoveTo::create(2.0f, ball0),
    }));

    // The camera brings the spot above the red line to mid-screen and back.
    world->runAction(Sequence::create({
        DelayTime::create(4.25f),
        MoveTo::create(0.5f, Vec2(world0.x, h / 2 - c.y)),
        DelayTime::create(4.0f),
        MoveTo::create(0.5f, world0),
    }));

    addCaption("Swipe to send the ball in the air!", kCaptionUpperQuarter, 0.5f, kReadingTime);
    addCaption("You cannot control the ball above this line!", kCaptionUpperQuarter, 4.5f,
               kReadingTime);
    addCaption("Keep touching the ball so that it does not drop in the Fire!", kCaptionUnderBottom,
               8.5f, kReadingTime);
    addCaption("Now go and Reach the Stars!", kCaptionMiddle, 12.5f, kLastReadingTime);

    runAction(Sequence::create(
        {DelayTime::create(kScriptTime), CallFunc::create([this] { onAnimationDone(); })}));
    tutorialRunning_ = true;
    return true;
}

void Tutorial::addCaption(const char* text, int place, float wait, float stay) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    Rect r(0, 0, visible.width, visible.height);
    engine::LabelBMFont* caption =
        bitmapLabel(LocalizedString(text), kCaptionFont, kCaptionWidthFraction * visible.width);
    caption->setAlignment(engine::TextAlignment::Center);
    Layout start(caption);
    start.rightOf(r, 0);
    switch (place) {
        case kCaptionUpperQuarter:
            start.alignTopWith(r, visible.height / 4);
            break;
        case kCaptionUnderBottom:
            if (KvRepeatableSprite* bottom = screen_->getBottom())
                start.belowOf(bottom, -caption->getContentSize().height / 2);
            // A caption of three lines (a long language) stays above the
            // super-kick bar in the bottom corner.
            if (GameScreenUI* hud = screen_->getGameScreenUI()) {
                const float barTop = hud->getFillBar()->getBoundingBox().getMaxY() + kCaptionAboveBar;
                start.keepInside(Rect(-kUnbounded, barTop, 2 * kUnbounded, kUnbounded), 0);
            }
            break;
        default:
            start.verticalCenterOf(r, 0);
            break;
    }
    start.setPosition();
    Vec2 target = place == kCaptionMiddle ? Layout(caption).centerOfRect(r).getPosition()
                                          : Layout(caption).horizontalCenterOf(r, 0).getPosition();
    addChild(caption);
    // Hidden while it waits: the glyphs' outlines reach a few points past
    // the label's box and would show at the right edge for seconds.
    caption->setVisible(false);
    caption->runAction(Sequence::create(
        {DelayTime::create(wait), engine::Show::create(), MoveTo::create(kCaptionMoveTime, target),
         DelayTime::create(stay), engine::ScaleTo::create(kCaptionShrinkTime, 0)}));
}

void Tutorial::update(float) {
    if (!trail_) return;
    trail_->setRedLinePos(redLinePosition_);
    trail_->setUsesRedLine(true);
    if (tracking_) {
        // The fingertip is the picture's top-left corner. The trail is not
        // aged: it grows for the whole stroke.
        const engine::Size& hand = hand_->getContentSize();
        trail_->addPoint(hand_->getPosition() + Vec2(-hand.width / 2, hand.height / 2),
                         drawing_->getTime());
        // A new point meshes only the two newest again, but every width
        // changes as the stroke grows: mesh the whole stroke again, or each
        // point keeps the thin width it had behind the fingertip.
        trail_->refreshPointsFromTo(0, static_cast<int>(trail_->getPoints().size()));
    }
}

void Tutorial::startTrackingHandWithSlash() {
    if (!drawing_) return;
    drawing_->clear();
    trail_ = createSlashLine();
    drawing_->addElement(trail_);
    tracking_ = true;
}

void Tutorial::stopTrackingHandWithSlash() {
    if (drawing_) drawing_->clear();
    trail_ = nullptr;
    tracking_ = false;
}

void Tutorial::onAnimationDone() {
    removeAllChildren();
    if (hand_) {
        hand_->stopAllActions();
        hand_->removeFromParent();
        hand_->release();
        hand_ = nullptr;
    }
    tutorialRunning_ = false;
    if (drawing_) {
        drawing_->clear();
        drawing_->removeFromParent();
        drawing_->release();
        drawing_ = nullptr;
    }
    trail_ = nullptr;
    tracking_ = false;
    if (delegate_) delegate_->onTutorialDone();
}
