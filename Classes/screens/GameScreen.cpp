/*
 * Builds the play field, physics world and overlays in init, then plays one game from three
 * sources of calls: kicks from the control, the frame update, and contacts that Box2D reports
 * while the world steps. They share the time scale, the bullet-time flag, the red line's height
 * and the game record. Contacts arrive while the world is locked, so they mark items, and
 * updateBodies destroys the bodies after the step and returns their nodes to the pool. The first
 * accepted kick starts scoring and the red line; gameDone stops both and opens the end panel.
 */
#include "Classes/screens/GameScreen.h"

#include <algorithm>
#include <typeinfo>

#include "Classes/Director.h"
#include "Classes/GameAudio.h"
#include "Classes/io/Analitics.h"
#include "Classes/io/Player.h"
#include "Classes/play/Ball.h"
#include "Classes/play/BodyFactories.h"
#include "Classes/play/BombItem.h"
#include "Classes/play/Box2dAdapter.h"
#include "Classes/play/CoinItem.h"
#include "Classes/play/Control.h"
#include "Classes/play/Edge.h"
#include "Classes/play/ItemGenerator.h"
#include "Classes/play/NodePool.h"
#include "Classes/play/TimeItem.h"
#include "Classes/play/UpgradeValues.h"
#include "Classes/screens/EndGameNode.h"
#include "Classes/screens/GameScreenUI.h"
#include "Classes/screens/Praise.h"
#include "Classes/screens/TouchAnywhereMenu.h"
#include "Classes/screens/Tutorial.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/ParticleBombExplode.h"
#include "Classes/screens/nodes/ParticleBurst.h"
#include "Classes/screens/nodes/ParticleFire.h"
#include "Classes/screens/nodes/ParticleSmoke.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatchNode.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "libs/kvutil/KvAds.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"
#include "libs/kvutil/nodes/OffsetXBy.h"
#include "libs/localized-strings/LocalizedString.h"

using engine::Vec2;

namespace {

// Pool and batches.
constexpr int kPooledCoins = 200;
constexpr int kPooledBombs = 10;
constexpr int kItemsBatchCapacity = 200;
constexpr int kItemsZOrder = 10;
constexpr int kBombIndicatorCapacity = 5;
constexpr int kSpareBodySlots = 16;  // clocks and the like, beside the pooled items

// Super kick: the charge limit grows with the Kick Strength and Ball Bounce
// upgrades; the very first game gets a small one.
constexpr float kBaseChargeLimit = 6000.f;
constexpr float kFirstGameChargeLimit = 3000.f;
constexpr double kChargePerUpgrade = 900.0;
constexpr double kKickStrengthScale = 0.9;
constexpr float kDefaultKickCharge = 510.3f;   // 0.567 × 900
constexpr float kDefaultBounceCharge = 288.f;  // 0.32 × 900

// The red line starts 10 points above the screen and, after a 10 s delay,
// sinks one screen height in 60 s (longer with the Slower Red Line upgrade).
constexpr float kRedLineStartAboveScreen = 10.f;
constexpr float kRedLineDescentTime = 60.f;
constexpr float kRedLineDelay = 10.f;
constexpr float kRedLineScrollTime = 4.f;
constexpr float kRedLineRiseFraction = 0.75f;

// World.
constexpr float kGravity = -12.f;  // m/s²
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 1;
constexpr float kFloorBottom = 100.f;  // points
constexpr float kSkyY = 880.f;
constexpr float kSkyExtraWidth = 10.f;
constexpr float kSkyScaleY = 2.f;
constexpr float kTiltGravity = 20.0;  // m/s² per g

// Camera: the ball may rise to the top of the screen near the ground and is
// held at mid-screen from 4000 points up.
constexpr float kCameraEaseHeight = 4000.f;

// Kicks.
constexpr float kFirstKickMinSpeed = 20.f;  // m/s
constexpr float kRocketKickSpeed = 72.f;
constexpr float kRocketSidewaysDivisor = 4.f;
constexpr float kRocketTimeScale = 25.f;
constexpr double kSuperKickBoost = 20.0;  // × k
constexpr double kBurstKick = 40.0;       // × k
constexpr float kClockTimeScale = 20.f;
constexpr float kBombPush = 25.f;          // m/s
constexpr float kFloorFadeTime = 0.5f;

// Game end.
constexpr int kSmokeParticles = 10;
constexpr float kMinimumIndicatorScale = 0.25f;

// What a body's node is, for the per-frame sync and the contact dispatch.
// dynamic_cast compares class names as strings on this platform and the sync
// asks about every body every frame, so the exact classes the screen puts in
// its world are recognised by the address of their type_info; any other
// class (or a second copy of a type_info) takes the dynamic_cast, so the
// answer is always the one dynamic_cast gives.
struct NodeKind {
    PhysicItem* item = nullptr;
    CoinItem* coin = nullptr;
    BombItem* bomb = nullptr;
    TimeItem* clock = nullptr;
};

// The node must not be null, since typeid on a dereferenced null pointer throws; both callers test
// it first. A recognised item fills two fields, `item` and the one for its class, while the ball
// and the floor leave all four null.
NodeKind kindOf(engine::Node* node) {
    NodeKind k;
    const std::type_info* type = &typeid(*node);
    if (type == &typeid(CoinItem)) {
        k.item = k.coin = static_cast<CoinItem*>(node);
    } else if (type == &typeid(BombItem)) {
        k.item = k.bomb = static_cast<BombItem*>(node);
    } else if (type == &typeid(TimeItem)) {
        k.item = k.clock = static_cast<TimeItem*>(node);
    } else if (type == &typeid(Ball) || type == &typeid(KvRepeatableSprite)) {
        // the ball and the floor: no items
    } else {
        // A PhysicItem of some further class sets `item` alone: updateBodies still removes it once
        // marked, but BeginContact does nothing with it.
        k.item = dynamic_cast<PhysicItem*>(node);
        if (k.item) {
            k.coin = dynamic_cast<CoinItem*>(k.item);
            k.bomb = dynamic_cast<BombItem*>(k.item);
            k.clock = dynamic_cast<TimeItem*>(k.item);
        }
    }
    return k;
}

}  // namespace

// If the layer can't be made, the result is an empty scene, not null.
engine::Scene* GameScreen::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameScreen* layer = GameScreen::create()) scene->addChild(layer);
    return scene;
}

GameScreen::GameScreen() = default;

// Runs for finished and abandoned games alike. The control and ball are released while the world
// still exists; deleting the world then frees all remaining bodies, so no body pointer may be used
// after that.
GameScreen::~GameScreen() {
    engine::releaseAndNull(control_);
    engine::releaseAndNull(ball_);
    delete world_;
    world_ = nullptr;
    delete itemGenerator_;
    itemGenerator_ = nullptr;
    engine::releaseAndNull(nodePool_);
    // Balances the retain in makeBombIndicator.
    for (engine::Sprite* indicator : bombIndicators_) indicator->release();
    Analitics::sharedAnalitics()->onGameEnd();
}

void GameScreen::onEnter() {
    Layer::onEnter();
    GameAudio::sharedGameAudio()->startFire();
}

void GameScreen::onExit() {
    GameAudio::sharedGameAudio()->stopFire();
    Layer::onExit();
}

// The order matters: the generator, ball, control and tutorial are each handed this screen, so
// what they read through its getters must be set before their init call. The physics world comes
// before the floor, walls and ball, and the opening coins are asked for near the end.
bool GameScreen::init() {
    if (!Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    const float H = visible.height, W = visible.width;
    const Vec2 O = director->getVisibleOrigin();
    Player* player = Player::sharedPlayer();

    // Replaces the field's default with four screen heights: 1920 points on a screen 480 high.
    bombDetectorRange_ = H * 4;
    // Sized once for every pooled item, so the sync during play allocates
    // nothing however many bodies die or bombs come near in one frame.
    bodiesToDestroy_.reserve(kPooledCoins + kPooledBombs + kSpareBodySlots);
    bombsInRange_.reserve(kPooledBombs);

    // Item sprites come from the atlas; loading it again is a no-op, so a
    // game started without the loading screen still has its coins and bombs.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("items.plist");
    engine::assignRetained(nodePool_, NodePool::create());
    nodePool_->createCoinItems(kPooledCoins);
    nodePool_->createBombItems(kPooledBombs);

    if (player->getPlayedOneGame()) {
        float value = 0.f;
        // activeValue both tells whether the upgrade is in force and writes its value; false
        // selects the fixed default. A value of 1.0 gives 1.0 × 0.9 × 900 = 810 points of charge.
        float kickCharge = upgrades::activeValue(upgrades::kKickStrength, &value)
                               ? static_cast<float>(value * kKickStrengthScale * kChargePerUpgrade)
                               : kDefaultKickCharge;
        float bounceCharge = upgrades::activeValue(upgrades::kBallBounce, &value)
                                 ? static_cast<float>(value * kChargePerUpgrade)
                                 : kDefaultBounceCharge;
        // With neither upgrade active the limit is 6000 + 510.3 + 288 = 6798.3 points of ball
        // travel.
        superKickChargeLimit_ = kBaseChargeLimit + kickCharge + bounceCharge;
    } else {
        superKickChargeLimit_ = kFirstGameChargeLimit;
    }

    KvAds::sharedAds()->hideAds();

    redLineY_ = H + kRedLineStartAboveScreen;
    float descentTime = kRedLineDescentTime;
    float slower = 0.f;
    if (upgrades::activeValue(upgrades::kSlowerRedLineDescent, &slower)) descentTime = kRedLineDescentTime * slower;
    // In points per second. A height of 480 gives 480 / 60 = 8; an upgrade value of 1.5 stretches
    // the descent to 90 s and the speed drops to about 5.3.
    redLineSpeed_ = H / descentTime;
    redLineDelay_ = kRedLineDelay;

    itemGenerator_ = new ItemGenerator();
    itemGenerator_->init(this);

    // These values are stored before play can change them, so the end of the game can be compared
    // with its start.
    gameState_.setCoinsAtStart(player->getCoins());
    gameState_.setBestScoreAtGameStart(player->getBestScore());
    gameState_.setPlayingForFeatureUnlock(player->isPlayingForFeature());
    gameState_.setFeatureUnlockPercentAtStart(player->getFeatureFillPercent());
    gameState_.setFeatureUnlockIndexAtStart(player->getFeatureUnlockIndex() != 0);

    // The stars are a child of the screen, not of the world node, so the camera doesn't move them;
    // update shifts their texture instead.
    stars_ = KvRepeatableSprite::create("stars.png");
    if (stars_) {
        stars_->setAnchorPoint(Vec2(0, 0));
        stars_->setPosition(O);
        stars_->setTextureRect(engine::Rect(0, 0, W, H));
        addChild(stars_);
    }

    worldNode_ = engine::Node::create();
    worldNode_->setPosition(O);
    addChild(worldNode_);

    itemsBatch_ = engine::SpriteBatchNode::create("items.png", kItemsBatchCapacity);
    // gameDone hides this batch without a null test, so a batch with no texture stands in when the
    // picture can't be loaded.
    if (!itemsBatch_) itemsBatch_ = engine::SpriteBatchNode::createWithTexture(nullptr, kItemsBatchCapacity);
    if (itemsBatch_) {
        itemsBatch_->setPosition(Vec2(0, 0));
        worldNode_->addChild(itemsBatch_, kItemsZOrder);
    }

    if (engine::Sprite* sky = engine::Sprite::create("day-to-space.png")) {
        sky->setAnchorPoint(Vec2(0, 0));
        // Stretches the picture to the screen width plus 10 points. Its left edge stays at 0, so
        // the surplus hangs over on the right.
        sky->setScaleX((W + kSkyExtraWidth) / sky->getContentSize().width);
        sky->setScaleY(kSkyScaleY);
        sky->setPosition(Vec2(0, kSkyY));
        worldNode_->addChild(sky);
    }

    if (engine::Sprite* background = engine::Sprite::create("background.png")) {
        background->setAnchorPoint(Vec2(0, 0));
        engine::Rect screenRect(0, 0, W, H);
        Layout(background).horizontalCenterOf(screenRect, 0).alignBottomWith(screenRect, 0).setPosition();
        worldNode_->addChild(background);
    }

    if (ParticleFire* fire = ParticleFire::create()) worldNode_->addChild(fire);
    smokeEffect_ = ParticleSmoke::create();
    worldNode_->addChild(smokeEffect_);
    smokeEffect_->setIsActive(false);

    initPhysics();
    initWorldBounds();

    // `new` leaves the screen holding a reference of its own, which the destructor releases; the
    // same goes for the control.
    ball_ = new Ball();
    ball_->initWithScreen(this);

    burstEffect_ = ParticleBurst::create();
    worldNode_->addChild(burstEffect_);
    explosionEffect_ = ParticleBombExplode::create();
    worldNode_->addChild(explosionEffect_);

    control_ = new Control();
    control_->initWithScreen(this);
    control_->setDelegate(this);
    addChild(control_);

    bottom_ = KvRepeatableSprite::create("bottom.png");
    if (bottom_) {
        float h = bottom_->getContentSize().height;
        bottom_->setTextureRect(engine::Rect(0, 0, W, h));
        floorBody_ = createRect(world_, Vec2(W / 2, h / 2 + kFloorBottom), engine::Size(W / 2, h / 2));
        // The sprite is given no position here. As the body's user node it is placed by
        // updateBodies, and once the first kick destroys the body it stays where it was last put.
        physics::setUserNode(floorBody_, bottom_);
        worldNode_->addChild(bottom_);
    }

    redLine_ = KvRepeatableSprite::create("red-line.png");
    if (!redLine_) {
        // The kick rule needs the line even without its picture.
        redLine_ = new KvRepeatableSprite();
        redLine_->init();
        redLine_->autorelease();
    }
    redLine_->setTextureRect(engine::Rect(0, 0, W, redLine_->getContentSize().height));
    Layout(redLine_).horizontalCenterOf(engine::Rect(0, 0, W, H), 0).aboveOf(engine::Rect(0, 0, W, H), 0).setPosition();
    redLine_->setPosition(Vec2(redLine_->getPositionX(), redLineY_));
    worldNode_->addChild(redLine_);
    redLine_->runAction(engine::RepeatForever::create(OffsetXBy::create(kRedLineScrollTime, static_cast<int>(W))));

    hud_ = GameScreenUI::create();
    addChild(hud_);
    praise_ = Praise::create();
    praise_->setDelegate(this);
    addChild(praise_);
    endGame_ = EndGameNode::create();
    endGame_->setDelegate(this);
    addChild(endGame_);
    touchAnywhere_ = TouchAnywhereMenu::create();
    touchAnywhere_->setDelegate(this);
    touchAnywhere_->setVisible(false);
    addChild(touchAnywhere_);

    // Puts the sprites on their bodies before the first frame. This can't be left to update, which
    // returns before its own call while the tutorial is running.
    updateBodies();
    scheduleUpdate();

    if (!player->getPlayedOneGame()) {
        tutorial_ = new Tutorial();
        tutorial_->setDelegate(this);
        tutorial_->initWithScreen(this);
        addChild(tutorial_);
        tutorial_->release();  // the child list keeps it
    }

    backDialog_ = YesNoDialog::create();
    backDialog_->setDelegate(this);
    addChild(backDialog_);

    setKeypadEnabled(true);
    Analitics::sharedAnalitics()->onGameStart();

    // The range starts at the top of the first screen, so no coins are asked for around the
    // resting ball. During play the generator's update takes over.
    itemGenerator_->createCoinsInRange(H, 5000.f);

    setAccelerometerEnabled(true);

    // Belongs to the screen and not to the world node, so the indicators keep screen positions
    // while the camera moves.
    bombIndicatorBatch_ = engine::SpriteBatchNode::create("items.png", kBombIndicatorCapacity);
    if (bombIndicatorBatch_) addChild(bombIndicatorBatch_);

    // Gives one rocket kick per game: onBallHit clears the flag when it uses it, and nothing sets
    // it again.
    rocketKickReady_ = player->isRocketKickUnlocked();
    return true;
}

void GameScreen::initPhysics() {
    world_ = new b2World(b2Vec2(0.f, kGravity));
    world_->SetAllowSleeping(true);
    // Keeps a fast ball from passing through the static walls between two steps. At the rocket
    // kick's 72 m/s a step of 1/60 s covers 1.2 m, about 38 points.
    world_->SetContinuousPhysics(true);
    // From here on Step calls BeginContact on this object, so the screen must outlive the world.
    world_->SetContactListener(this);
}

// Builds walls and ceiling in metres: the ceiling of 20000 points lies at 20000 / 32 = 625 m. The
// body is static by default and has no user node, so updateBodies and BeginContact both pass over
// it.
void GameScreen::initWorldBounds() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    float top = topY_ / physics::kPointsPerMeter;
    float right = visible.width / physics::kPointsPerMeter;
    b2BodyDef def;
    def.position.Set(0.f, 0.f);
    b2Body* bounds = world_->CreateBody(&def);
    // No floor edge: below the floor body lies the fire.
    const Edge edges[] = {
        Edge(Vec2(0, top), Vec2(0, 0)),          // left wall
        Edge(Vec2(right, 0), Vec2(right, top)),  // right wall
        Edge(Vec2(0, top), Vec2(right, top)),    // ceiling
    };
    for (const Edge& e : edges) {
        // A local shape is enough, because CreateFixture makes its own copy.
        b2EdgeShape shape;
        physics::setEdge(shape, b2Vec2(e.start.x, e.start.y), b2Vec2(e.end.x, e.end.y));
        b2FixtureDef fixture;
        fixture.shape = &shape;
        bounds->CreateFixture(&fixture);
    }
}

float GameScreen::panOnField(float x) const {
    return GameAudio::panAt(x, engine::Director::getInstance()->getVisibleSize().width);
}

bool GameScreen::tutorialRunning() { return tutorial_ && tutorial_->getTutorialRunning(); }

// Pausing or a running tutorial stops the whole frame: physics, time scale, camera and red line.
// Before the first kick the world still steps and the camera still follows, but nothing is scored.
void GameScreen::update(float dt) {
    Layer::update(dt);
    if (paused_) return;
    if (tutorialRunning()) return;

    const float H = engine::Director::getInstance()->getVisibleSize().height;
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    b2Body* ballBody = ball_->getBody();

    if (isGameRunning()) {
        // Slow motion needs bullet time or a full charge, and applies while the ball falls below
        // the red line. The scale then climbs by 40 a second up to 6, or 12 in bullet time, so 1
        // to 6 takes 0.125 s. A higher value left by a clock (20) is cut to the ceiling at once;
        // outside these conditions it sinks at the same rate.
        bool slowMotionAllowed = bulletTimeActive_ || superKickCharge_ >= superKickChargeLimit_;
        float ceiling = bulletTimeActive_ ? maxTimeScale_ * 2 : maxTimeScale_;
        if (slowMotionAllowed && ball_->getPositionY() < redLineY_ && ballBody->GetLinearVelocity().y < 0)
            timeScale_ = std::min(ceiling, timeScale_ + timeScaleRate_ * dt);
        else
            timeScale_ = std::max(1.f, timeScale_ - timeScaleRate_ * dt);
        // The ramp above uses real time; everything below uses the slowed time. At scale 6 a frame
        // of 1/60 s moves the world by 1/360 s.
        dt = dt / timeScale_;
        itemGenerator_->update(dt);
    }

    // Tilting steers the ball only above the red line.
    if (ball_->getPositionY() <= redLineY_) world_->SetGravity(b2Vec2(0.f, world_->GetGravity().y));

    // Must be read before the step, as the distance scored is the straight line from here to the
    // ball's place after updateBodies.
    Vec2 p0 = ball_->getPosition();
    // BeginContact runs inside this call, when Box2D forbids creating or destroying bodies.
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    updateBodies();

    if (!gameState_.getGameFinished()) {
        // Measured from the visible origin, where the world node starts: on a
        // screen whose visible bottom is above 0 the ground stays in sight.
        const float originY = engine::Director::getInstance()->getVisibleOrigin().y;
        float ballY = ball_->getPositionY();
        // The height on screen at which the ball is held. For H = 480 and a ball at 2000 points,
        // it is 480 − 240 × 0.5 = 360; from 4000 points up it stays 240. The clamp also covers a
        // ball below 0.
        float target = std::clamp(H - (H / 2) * (ballY / kCameraEaseHeight), H / 2, H);
        // At scale 1 the first term is 0, so the world never rises above its starting place: a
        // ball at 100 leaves the camera still, while one at 2000 gives 360 − 2000 = −1640.
        float y = originY + std::min((1 - worldNode_->getScale()) * W / 2, target - ballY);
        worldNode_->setPosition(Vec2(worldNode_->getPositionX(), y));
        ball_->updatePhysics();
    }

    if (stars_) stars_->setTextureOffset(Vec2(0, worldNode_->getPositionY()));

    if (isGameRunning()) {
        Vec2 p1 = ball_->getPosition();
        float d = p0.distance(p1);
        // Counts the length of the path, falls included, in points; the highest kick is kept in
        // whole metres, so 3200 points make 100.
        gameState_.setTotalDistance(gameState_.getTotalDistance() + d);
        gameState_.setHighestKick(
            std::max(gameState_.getHighestKick(), static_cast<int>(p1.y / physics::kPointsPerMeter)));
        hud_->setHighestKick(gameState_.getHighestKick());
        hud_->setDistance(gameState_.getScore());
        // The flight of a super kick earns no charge towards the next; charging resumes with the
        // next accepted kick.
        if (!superKickInFlight_) superKickCharge_ += d;
        hud_->setMegaKickFillWithLimit(superKickCharge_, superKickChargeLimit_);

        // In the fire; the rest of the frame still runs.
        if (p1.y - ball_->getContentSize().height / 2 < 0) gameDone();

        // Counts in slowed time, so slow motion lengthens both the delay and the descent. In the
        // frame where the delay runs out the line already moves.
        redLineDelay_ = std::max(0.f, redLineDelay_ - dt);
        if (redLineDelay_ <= 0.f) {
            redLineY_ -= redLineSpeed_ * dt;
            redLine_->setPosition(Vec2(redLine_->getPositionX(), redLineY_));
        }
        praise_->updateBallHeight(p1.y, ballBody->GetLinearVelocity().y > 0);
        // Relies on the bomb list that updateBodies filled earlier in this frame.
        updateBombDetector();

        bool aboveRedLine = p1.y > redLineY_;
        // Compares with the previous frame so that the sound plays once per crossing, not for as
        // long as the ball stays above.
        if (aboveRedLine && !ballAboveRedLine_) GameAudio::sharedGameAudio()->redLinePassed();
        ballAboveRedLine_ = aboveRedLine;
    }
    // After the fall the fire settles back to a murmur under the end panel.
    if (!gameState_.getGameFinished()) GameAudio::sharedGameAudio()->updateFire(ball_->getPositionY(), H, dt);
}

// Works in two passes. The first walks the world's list, moves nodes and collects marked bodies;
// the second destroys them, since destroying a body during the walk would invalidate the pointer
// that leads to the next one.
void GameScreen::updateBodies() {
    bombsInRange_.clear();
    bodiesToDestroy_.clear();
    const float ballY = ball_ ? ball_->getPositionY() : 0.f;

    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = physics::getUserNode(body);
        if (!node) continue;
        NodeKind kind = kindOf(node);
        if (PhysicItem* item = kind.item) {
            if (item->isMarkedForRemoval()) {
                bodiesToDestroy_.push_back(body);
                continue;
            }
            if (BombItem* bomb = kind.bomb) {
                float g = bomb->getPositionY() - ballY;
                if (bombDetectorRange_ > g && g > 0) bombsInRange_.push_back(bomb);
                // A bomb wholly below 0 is marked here, after the test for marks, so its body goes
                // on the next call.
                if (bomb->getPositionY() + bomb->getContentSize().height < 0) bomb->setMarkedForRemoval(true);
            }
        }
        node->setPosition(physics::toPoints(body->GetPosition()));
        // Box2D angles are in radians and grow anticlockwise; the node takes degrees with the
        // opposite sign, so a quarter turn of π/2 becomes −90.
        node->setRotation(-(body->GetAngle() * physics::kDegreesPerRadian));
    }

    // Bodies die here, after the step, never inside the contact callback.
    for (b2Body* body : bodiesToDestroy_) {
        if (engine::Node* node = physics::getUserNode(body)) {
            nodePool_->addNode(node);
            // The node is back in the pool and may be used again, so the dying body must not keep
            // pointing to it.
            physics::setUserNode(body, nullptr);
        }
        world_->DestroyBody(body);
    }
}

void GameScreen::gameDone() {
    // Set first, because isGameRunning, onBallHit and BeginContact all read this flag: from here
    // kicks and contacts are ignored and update can't call this method again.
    gameState_.setGameFinished(true);
    Player* player = Player::sharedPlayer();
    player->onGameFinished(&gameState_);
    // Read after onGameFinished, so that any coins the player gains in that call are included.
    gameState_.setCoinsAtEnd(player->getCoins());

    GameAudio::sharedGameAudio()->fallIntoFire();
    smokeEffect_->setPosition(Vec2(ball_->getPositionX(), smokeEffect_->getPositionY()));
    for (int i = 0; i < kSmokeParticles; ++i) smokeEffect_->addParticle();
    hud_->hideBulletTime();
    ball_->hideFire(true);
    KvAds::sharedAds()->showAds();
    smokeEffect_->update(0.f);  // the added particles show at once
    hud_->onGameDone();
    // The coins left in the sky and their pick-up bursts go with the game, so
    // that the end panel's rows are not drawn over them as the field scrolls.
    itemsBatch_->setVisible(false);
    burstEffect_->setVisible(false);
    // The panel is given the address of the screen's own record, not a copy, so the coin total has
    // to be filled in before this.
    endGame_->showWithGameState(&gameState_, worldNode_);
}

void GameScreen::onGameEnded() { touchAnywhere_->setVisible(true); }

// The leading `::` picks the game's own Director, not engine::Director, which supplies the screen
// sizes.
void GameScreen::touchAnywhereActive(TouchAnywhereMenu*) { ::Director::sharedDirector()->onGameDone(); }

void GameScreen::onTutorialDone() { Analitics::sharedAnalitics()->logEvent("Tutorial done"); }

void GameScreen::onYes(engine::Node*) { ::Director::sharedDirector()->onBackFromGame(); }

void GameScreen::onNo(engine::Node*) { paused_ = false; }

// Pausing comes first, so play stands still behind the dialog until onNo clears the flag. Before
// the first kick or after the end there is no progress to lose, and the screen is left without
// asking.
void GameScreen::keyBackClicked() {
    paused_ = true;
    if (isGameRunning()) {
        backDialog_->setStyle(0);
        backDialog_->setLabel(LocalizedString("Go back? You will lose your progress!"));
        backDialog_->show();
    } else {
        onYes(nullptr);
    }
}

void GameScreen::didAccelerate(const engine::Acceleration& a) {
    b2Vec2 gravity = world_->GetGravity();
    // Clears any sideways pull left over when no game is running. The vertical part is carried
    // over in both branches; a tilt of 0.5 g above the red line gives 10 m/s² sideways.
    if (!isGameRunning()) world_->SetGravity(b2Vec2(0.f, gravity.y));
    if (ball_->getPositionY() > redLineY_)
        world_->SetGravity(b2Vec2(static_cast<float>(a.x * kTiltGravity), world_->GetGravity().y));
}

void GameScreen::praiseGiven(float height) { itemGenerator_->praiseGiven(height); }

// --- kicks and contacts

void GameScreen::onBallHit(const Vec2& kickVelocity) {
    // While the Back dialog is open play stands still: no kick counts.
    if (paused_ || tutorialRunning() || gameState_.getGameFinished() || ball_->getPositionY() > redLineY_) return;

    Vec2 v = kickVelocity;
    superKickInFlight_ = false;
    // Kept in a local because the branch below clears the flag, while the effect, the sound and
    // the hit still need to know.
    bool rocket = rocketKickReady_;

    if (floorBody_) {
        // The first accepted kick removes the floor, so the ball can fall into the fire from then
        // on. DestroyBody is not allowed during Step, so kicks must come in from outside it.
        // Nulling the pointer keeps later kicks from destroying it twice.
        world_->DestroyBody(floorBody_);
        floorBody_ = nullptr;
        if (bottom_) bottom_->runAction(engine::FadeTo::create(kFloorFadeTime, 0));
    }

    timeScale_ = 1.f;
    const float k = upgrades::kickFactor();

    // One branch applies per kick, in this order: the very first kick, rocket, super kick, end of
    // bullet time. A rocket kick therefore leaves a full charge for the next kick, and a super
    // kick leaves bullet time running.
    if (!Player::sharedPlayer()->getPlayedOneGame() && gameState_.getKicks() == 0) {
        v.y = std::max(v.y, kFirstKickMinSpeed);
        bulletTimeActive_ = true;
    } else if (rocketKickReady_) {
        // The swipe's own upward speed is dropped: (8, 30) becomes (2, 72).
        v = Vec2(v.x / kRocketSidewaysDivisor, kRocketKickSpeed);
        rocketKickReady_ = false;
        hud_->showRocketKick();
        // The ball is rising, so update lowers this by 40 a second: from 25 back to 1 takes about
        // 0.6 s of real time.
        timeScale_ = kRocketTimeScale;
    } else if (superKickCharge_ > superKickChargeLimit_) {
        superKickCharge_ = 0.f;
        // 20 k is taken in double and kept as a float before it is added.
        v.y += static_cast<float>(kSuperKickBoost * k);
        superKickInFlight_ = true;
    } else if (bulletTimeActive_) {
        bulletTimeActive_ = false;
        hud_->hideBulletTime();
    }

    GameAudio::KickKind sound = superKickInFlight_ ? GameAudio::KickKind::Super : GameAudio::KickKind::Normal;
    if (rocket) {
        explosionEffect_->addNuclear(ball_->getPosition());
        sound = GameAudio::KickKind::Rocket;
    } else if (v.y >= static_cast<float>(kBurstKick * k)) {  // 40 k as a float: the strongest swipe bursts
        explosionEffect_->addBurst(ball_->getPosition());
        // Replaces the normal sound alone. A super kick strong enough to burst shows the burst but
        // keeps its own sound.
        if (sound == GameAudio::KickKind::Normal) sound = GameAudio::KickKind::Burst;
    }
    GameAudio::sharedGameAudio()->kick(sound, v.length(), panOnField(ball_->getPositionX()));

    engine::log("Hit %f", v.y);
    ball_->hitWithDirection(v, false, rocket);
    // Makes isGameRunning true, which lets update start scoring, item generation and the red line.
    // The kick count rises after the first-kick test above has read it.
    gameState_.setGameStarted(true);
    gameState_.setKicks(gameState_.getKicks() + 1);
    praise_->onKick();
}

b2Body* GameScreen::getBodyColidingWithBall(b2Contact* contact) {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    b2Body* ballBody = ball_->getBody();
    if (a == ballBody) return b;
    if (b == ballBody) return a;
    return nullptr;
}

// Runs inside Step, so the handlers may change flags and effects but must not destroy bodies. The
// isActive tests keep an item already taken from counting again if it touches the ball before its
// body is gone.
void GameScreen::BeginContact(b2Contact* contact) {
    if (gameState_.getGameFinished() || tutorialRunning()) return;
    b2Body* other = getBodyColidingWithBall(contact);
    if (!other) return;
    engine::Node* node = physics::getUserNode(other);
    if (!node) return;
    NodeKind kind = kindOf(node);
    if (CoinItem* coin = kind.coin) {
        if (coin->isActive()) coinPickedUp(coin);
    } else if (BombItem* bomb = kind.bomb) {
        if (bomb->isActive()) bombHit(bomb);
    } else if (TimeItem* clock = kind.clock) {
        if (clock->isActive()) timeItemPickedUp(clock);
    }
}

void GameScreen::coinPickedUp(CoinItem* coin) {
    gameState_.addCoinsPickedUp(1);
    itemGenerator_->coinRemoved(coin->getPosition());
    coin->pickedUp();
    burstEffect_->addBurst(coin->getPosition());
    GameAudio::sharedGameAudio()->coinPickedUp(panOnField(coin->getPositionX()));
}

void GameScreen::timeItemPickedUp(TimeItem* item) {
    item->pickedUp();
    // Gives back three quarters of what the line sinks between two clocks. At 8 points a second
    // and 20 s between clocks it rises 8 × 20 × 0.75 = 120 points, so the line still gains ground
    // on a player who takes each one.
    redLineY_ += redLineSpeed_ * itemGenerator_->getTimeBetweenTimeItems() * kRedLineRiseFraction;
    redLine_->setPosition(Vec2(redLine_->getPositionX(), redLineY_));
    timeScale_ = kClockTimeScale;
    GameAudio::sharedGameAudio()->clockPickedUp(panOnField(item->getPositionX()));
    // A second clock during bullet time raises the line and slows time again, but doesn't repeat
    // the display or the sound. The flag is set after this test for that reason.
    if (!bulletTimeActive_) {
        hud_->showBulletTime();
        GameAudio::sharedGameAudio()->slowMotion();
    }
    burstEffect_->addBurst(item->getPosition());
    bulletTimeActive_ = true;
}

void GameScreen::bombHit(BombItem* bomb) {
    // Points from the bomb to the ball, so the ball is thrown away at 25 m/s however hard it
    // struck: a ball straight above gets (0, 25). If the centres coincide, Normalize leaves the
    // vector near zero and there is hardly any push.
    b2Vec2 d = ball_->getBody()->GetPosition() - bomb->getBody()->GetPosition();
    d.Normalize();
    d *= kBombPush;
    ball_->hitWithDirection(Vec2(d.x, d.y), true, false);
    // Inactive at once, so further contacts in this step are ignored; the mark lets updateBodies
    // take the body away after the step.
    bomb->setActive(false);
    bomb->setMarkedForRemoval(true);
    burstEffect_->addBurst(bomb->getPosition());
    explosionEffect_->addBurst(bomb->getPosition());
    GameAudio::sharedGameAudio()->bombExploded(panOnField(bomb->getPositionX()));
    // For praise an explosion counts as a kick, but the game's kick count is left unchanged.
    praise_->onKick();
    itemGenerator_->bombRemoved();
}

// Adds one hidden indicator to the list, falling back to an empty sprite when the frame is
// missing. It returns null just when that fails too, and the list is then unchanged.
engine::Sprite* GameScreen::makeBombIndicator() {
    engine::Sprite* indicator = engine::Sprite::createWithSpriteFrameName("bomb.png");
    if (!indicator) {
        indicator = engine::Sprite::create();
        if (!indicator) return nullptr;
    }
    indicator->setVisible(false);
    if (bombIndicatorBatch_) bombIndicatorBatch_->addChild(indicator);
    else addChild(indicator);
    // Held here as well as by its parent: the list outlives any refusal.
    indicator->retain();
    bombIndicators_.push_back(indicator);
    return indicator;
}

void GameScreen::updateBombDetector() {
    engine::Director* director = engine::Director::getInstance();
    const Vec2 O = director->getVisibleOrigin();
    const float H = director->getVisibleSize().height;
    const float ballY = ball_->getPositionY();

    if (bombIndicators_.empty() && !makeBombIndicator()) return;
    // Indicators are handed out in order from the front of the list, which grows when more bombs
    // are near and never shrinks, so later frames reuse them.
    size_t used = 0;
    for (BombItem* bomb : bombsInRange_) {
        float bombY = bomb->getPositionY();
        // The range is tested again because updateBodies measured it before moving the ball and
        // the bombs to their new places.
        if (ballY > bombY || bombY - ballY > bombDetectorRange_) continue;
        float h = bomb->getContentSize().height;
        // The bomb's lower edge in world points; adding the world node's y gives its place on
        // screen. With H = 480, h = 40 and the origin at 0, a lower edge under 440 means the whole
        // bomb is in view.
        float bottom = bombY - bomb->getAnchorPoint().y * h;
        // Already on screen: no indicator.
        if (worldNode_->getPositionY() + bottom < O.y + H - h) continue;
        if (used == bombIndicators_.size() && !makeBombIndicator()) break;
        engine::Sprite* indicator = bombIndicators_[used++];
        indicator->setVisible(true);
        indicator->setAnchorPoint(bomb->getAnchorPoint());
        indicator->setRotation(bomb->getRotation());
        // The indicator sits at the top edge, straight above or below the bomb's column. The
        // origin's x is added because the bomb's x is counted from the world node, which starts
        // there.
        Layout(indicator).alignTopWith(Layout::visibleRect(), 0).x(bomb->getPositionX() + O.x).setPosition();
        // Grows as the bomb gets nearer. With a range of 1920, a bomb 960 points up gives 0.5; one
        // 1600 up would give 0.17 and is held at 0.25 so that it stays visible.
        indicator->setScale(std::max((bombDetectorRange_ - (bombY - ballY)) / bombDetectorRange_, kMinimumIndicatorScale));
    }
    // Hides those left over from frames with more bombs, which would otherwise stay on screen.
    for (size_t i = used; i < bombIndicators_.size(); ++i) bombIndicators_[i]->setVisible(false);
}
