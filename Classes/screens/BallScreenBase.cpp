/*
 * Builds a small Box2D world in a closed box and keeps the scene nodes in step with it. Each frame
 * steps the world, copies body positions and angles to their nodes, then lets the ball and the
 * star field follow. Tilt readings arrive separately and change only the world's gravity, which
 * the next step applies. Physics values are in meters and node values in points, so data is
 * converted wherever it crosses between the two.
 */
#include "Classes/screens/BallScreenBase.h"

#include "Classes/play/Ball.h"
#include "Classes/play/Box2dAdapter.h"
#include "Classes/play/Edge.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;
}  // namespace

BallScreenBase::~BallScreenBase() {
    // The ball keeps a pointer to its body but never uses it once the screen
    // is gone, so the world can go before the child list.
    delete world_;
    world_ = nullptr;
}

bool BallScreenBase::init() {
    if (!Layer::init()) return false;
    laidOutFor_ = Layout::visibleRect();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Rect screen(0, 0, visible.width, visible.height);

    // The order matters: the bounds need the world, and the ball further down needs both the world
    // and the world node.
    initPhysics();
    initWorldBounds();

    // The stars are optional and hang on the layer itself, added before the world node so that
    // they are drawn behind it.
    stars_ = KvRepeatableSprite::create("stars.png");
    if (stars_) {
        stars_->setAnchorPoint(engine::Vec2(0, 0));
        stars_->setPosition(origin);
        stars_->setTextureRect(screen);
        addChild(stars_);
    }

    worldNode_ = engine::Node::create();
    worldNode_->setPosition(origin);
    addChild(worldNode_);

    // Added to the world node ahead of the ball, so the ball is drawn over it.
    if (engine::Sprite* background = engine::Sprite::create("background.png")) {
        background->setAnchorPoint(engine::Vec2(0, 0));
        Layout(background).horizontalCenterOf(screen, 0).alignBottomWith(screen, 0).setPosition();
        worldNode_->addChild(background);
    }

    addBall(engine::Vec2(visible.width / 2, visible.height / 2));

    // Puts the nodes on their bodies at once, so the first frame is right before any step has run.
    updateBodies();
    scheduleUpdate();
    setAccelerometerEnabled(true);
    return true;
}

// Overwrites `ball_` without removing an earlier ball, so a caller that rebuilds the ball has to
// take the old one out itself.
Ball* BallScreenBase::addBall(const engine::Vec2& position) {
    Ball* ball = new Ball();
    bool made = ball->init(worldNode_, world_, position);
    // The world node's child list holds the ball from here on.
    ball->release();
    // After a failed init the pointer must not be kept, since the release above may have freed the
    // ball; update() copes with null.
    ball_ = made ? ball : nullptr;
    return ball_;
}

void BallScreenBase::initPhysics() {
    world_ = new b2World(b2Vec2(0.f, kGravity));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
}

void BallScreenBase::initWorldBounds() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The box is measured in meters: a visible height of 480 points gives 480 / 32 = 15.
    const float top = visible.height / physics::kPointsPerMeter;
    const float right = visible.width / physics::kPointsPerMeter;
    // A default body definition is static, so the box neither falls nor moves when hit.
    b2BodyDef def;
    def.position.Set(0.f, 0.f);
    b2Body* bounds = world_->CreateBody(&def);
    const Edge edges[] = {
        Edge(engine::Vec2(0, top), engine::Vec2(0, 0)),          // left wall
        Edge(engine::Vec2(0, 0), engine::Vec2(right, 0)),        // floor
        Edge(engine::Vec2(right, 0), engine::Vec2(right, top)),  // right wall
        Edge(engine::Vec2(0, top), engine::Vec2(right, top)),    // ceiling
    };
    for (const Edge& e : edges) {
        // The shape can live on the stack because CreateFixture makes its own copy.
        b2EdgeShape shape;
        physics::setEdge(shape, b2Vec2(e.start.x, e.start.y), b2Vec2(e.end.x, e.end.y));
        b2FixtureDef fixture;
        fixture.shape = &shape;
        bounds->CreateFixture(&fixture);
    }
}

void BallScreenBase::updateBodies() {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = physics::getUserNode(body);
        // The box body is given no node, so it is passed over here.
        if (!node) continue;
        node->setPosition(physics::toPoints(body->GetPosition()));
        // Box2D angles are counter-clockwise radians and node rotation is clockwise degrees, hence
        // the sign: a quarter turn of π/2 becomes -90.
        node->setRotation(-(body->GetAngle() * physics::kDegreesPerRadian));
    }
}

void BallScreenBase::update(float dt) {
    Layer::update(dt);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    updateBodies();
    if (ball_) ball_->updatePhysics();
    // The star layer stays in place; its texture is shifted by the world node's height instead.
    if (stars_) stars_->setTextureOffset(engine::Vec2(0, worldNode_->getPositionY()));
}

void BallScreenBase::didAccelerate(const engine::Acceleration& acceleration) {
    // Half a g of sideways tilt gives 0.5 × 10 = 5 m/s² sideways; the downward pull stays the same
    // however the device is held.
    const b2Vec2 gravity(static_cast<float>(acceleration.x * kTiltGravityPerG), kGravity);
    const b2Vec2 before = world_->GetGravity();
    world_->SetGravity(gravity);
    // A ball that has settled sleeps, and a sleeping body ignores gravity:
    // a new tilt must wake it to roll it.
    if (gravity.x != before.x || gravity.y != before.y)
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
            if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
}
