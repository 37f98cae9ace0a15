/*
 * Makes bomb sprites and puts them into play. Creation loads just the picture; placement creates
 * the body, links it to the sprite, resets the sprite's state and sets the bomb falling and
 * spinning.
 */
#include "Classes/play/BombItem.h"

#include <cstdlib>
#include <new>

#include "Classes/play/BodyFactories.h"
#include "Classes/play/Box2dAdapter.h"
#include "Classes/play/Random.h"
#include "engine/sprite/SpriteBatchNode.h"

namespace {
constexpr float kSpinBase = 5.f;      // rad/s
constexpr float kSpinSpread = 10.f;   // rad/s
constexpr float kFallSpeed = -25.f;   // m/s
}  // namespace

BombItem* BombItem::create() {
    BombItem* bomb = new (std::nothrow) BombItem();
    if (bomb && bomb->initAsBomb()) {
        bomb->autorelease();
        return bomb;
    }
    // Reached when allocation or the sprite frame fails; deleting null does nothing.
    delete bomb;
    return nullptr;
}

bool BombItem::initAsBomb() { return initWithSpriteFrameName("bomb.png"); }

void BombItem::addToWorldAtPosition(b2World* world, engine::SpriteBatchNode* batch,
                                    const engine::Vec2& position) {
    setVisible(true);
    active_ = true;
    markedForRemoval_ = false;
    const engine::Size& size = getContentSize();
    body_ = createBombCircle(world, position, size.width * 0.5f);
    // For a picture of 40 by 60 points the anchor is 20/60, about 0.33 up, so the sprite turns
    // around the body's centre.
    physics::setUserNode(body_, this);
    // The body is the round part at the foot of the picture.
    setAnchorPoint(engine::Vec2(0.5f, (size.width * 0.5f) / size.height));
    setPosition(position);
    batch->addChild(this);
    setRotation(0.f);
    setScale(1.f);
    body_->SetAngularVelocity(static_cast<float>(randomUnit()) * kSpinSpread + kSpinBase);
    body_->SetLinearVelocity(b2Vec2(0.f, kFallSpeed));
    stopAllActions();
}
