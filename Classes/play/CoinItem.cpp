/*
 * Makes coins and puts them into play with a pop-in. The action is built once with the sprite, and
 * each placement creates a fresh body and runs that same action again. Being picked up just sets
 * flags.
 */
#include "Classes/play/CoinItem.h"

#include <new>

#include "Classes/play/BodyFactories.h"
#include "Classes/play/Box2dAdapter.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprite/SpriteBatchNode.h"

namespace {
constexpr float kAppearTime = 0.5f;
}

CoinItem* CoinItem::create() {
    CoinItem* coin = new (std::nothrow) CoinItem();
    if (coin && coin->initAsCoin()) {
        coin->autorelease();
        return coin;
    }
    delete coin;
    return nullptr;
}

CoinItem::~CoinItem() { engine::releaseAndNull(appearAction_); }

bool CoinItem::initAsCoin() {
    if (!initWithSpriteFrameName("coin-small.png")) return false;
    // The pop-in is kept and run again on every placement, so placing a coin
    // builds no new action.
    engine::Action* appear = engine::Sequence::create(
        {engine::EaseBackOut::create(engine::ScaleTo::create(kAppearTime, 1.f)),
         engine::CallFunc::create([this] { appeared(); })});
    engine::assignRetained(appearAction_, appear);
    return true;
}

void CoinItem::addToWorldAtPosition(b2World* world, engine::SpriteBatchNode* batch,
                                    const engine::Vec2& position) {
    setVisible(true);
    active_ = true;
    markedForRemoval_ = false;
    // The body has its full radius at once, even though the sprite starts at scale 0.
    body_ = createCoinCircle(world, position, getContentSize().width / 2);
    physics::setUserNode(body_, this);
    setPosition(position);
    batch->addChild(this);
    setRotation(0.f);
    setScale(0.f);
    // The kept action must be stopped before it is run again, since one action object cannot run
    // twice at a time.
    stopAllActions();
    if (appearAction_) runAction(appearAction_);
}

void CoinItem::appeared() { active_ = true; }

void CoinItem::pickedUp() {
    markedForRemoval_ = true;
    active_ = false;
}
