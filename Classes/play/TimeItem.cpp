/*
 * Runs a clock from placement to removal: it is put into the world active, and a pick-up switches
 * it off and plays a pop whose last step sets the removal mark. Body and node are not taken away
 * here. The same object may be placed again later, so placement resets what the pop changed.
 */
#include "Classes/play/TimeItem.h"

#include <new>

#include "Classes/play/BodyFactories.h"
#include "Classes/play/Box2dAdapter.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

namespace {
constexpr float kPopTime = 0.5f;
constexpr float kPopScale = 3.f;
constexpr uint8_t kOpaque = 255;
}  // namespace

TimeItem* TimeItem::create() {
    TimeItem* item = new (std::nothrow) TimeItem();
    if (item && item->initAsTimeItem()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

TimeItem::~TimeItem() { engine::releaseAndNull(popAction_); }

bool TimeItem::initAsTimeItem() {
    if (!initWithFile("clock.png")) return false;
    // Growing and fading run together for 0.5 s, and the callback comes after both. The action is
    // built once and kept for each later pick-up.
    engine::Action* pop = engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(kPopTime, kPopScale), engine::FadeOut::create(kPopTime)}),
         engine::CallFunc::create([this] { removed(); })});
    engine::assignRetained(popAction_, pop);
    return true;
}

void TimeItem::pickedUp() {
    // Cleared at once, since the clock stays in the world while it pops.
    active_ = false;
    stopAllActions();
    if (popAction_) runAction(popAction_);
}

void TimeItem::addToWorldAtPosition(b2World* world, engine::Node* node, const engine::Vec2& position) {
    setVisible(true);
    active_ = true;
    markedForRemoval_ = false;
    body_ = createTimeItemCircle(world, position, getContentSize().width / 2);
    physics::setUserNode(body_, this);
    setPosition(position);
    node->addChild(this);
    setRotation(0.f);
    setScale(1.f);
    // A clock that popped before faded to nothing: a reused one must show again.
    setOpacity(kOpaque);
    // Ends a pop left over from earlier use, which could otherwise fade this clock and mark it for
    // removal.
    stopAllActions();
}

void TimeItem::removed() { markedForRemoval_ = true; }
