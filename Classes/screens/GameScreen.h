#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "Classes/GameState.h"
#include "Classes/play/ControlDelegate.h"
#include "Classes/screens/EndGameDelegate.h"
#include "Classes/screens/PraiseDelegate.h"
#include "Classes/screens/TouchAnywhereDelegate.h"
#include "Classes/screens/TutorialDelegate.h"
#include "Classes/screens/YesNoDialogDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
class SpriteBatchNode;
}  // namespace engine
class Ball;
class BombItem;
class CoinItem;
class Control;
class EndGameNode;
class GameScreenUI;
class ItemGenerator;
class KvRepeatableSprite;
class NodePool;
class ParticleBombExplode;
class ParticleBurst;
class ParticleSmoke;
class Praise;
class TimeItem;
class TouchAnywhereMenu;
class Tutorial;
class YesNoDialog;

/// The screen on which one game is played. Owns the Box2D world (32 points to
/// the meter), the scrolling world node whose y is the camera, the ball, the
/// swipe control, the item generator and node pool, the game's `GameState`
/// and the layers over the play field (HUD, praise, end panel, "Touch to
/// continue...", Back dialog, the first game's tutorial).
///
/// Each frame it scales time for slow motion, lets the generator add items,
/// steps the world once (contacts only mark items), moves sprites to their
/// bodies and destroys marked bodies, moves the camera, adds the ball's path
/// to the score, sinks the red line and ends the game when the ball drops
/// into the fire. Made anew for every game by `scene()`. Main thread.
class GameScreen : public engine::Layer,
                   public ControlDelegate,
                   public EndGameDelegate,
                   public TouchAnywhereDelegate,
                   public TutorialDelegate,
                   public YesNoDialogDelegate,
                   public b2ContactListener,
                   public PraiseDelegate {
public:
    ENGINE_CREATE_FUNC(GameScreen)
    /// A scene holding a new game screen.
    static engine::Scene* scene();

    GameScreen();
    ~GameScreen() override;

    bool init() override;
    /// The fire's crackle plays while the screen is on stage.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;
    void keyBackClicked() override;

    virtual void updateBodies();
    /// A kick of velocity `v` (m/s) from the control.
    void onBallHit(const engine::Vec2& v) override;
    virtual b2World* getWorld() { return world_; }
    virtual engine::Node* getWorldNode() { return worldNode_; }
    virtual Ball* getBall() { return ball_; }
    virtual Control* getControl() { return control_; }
    virtual KvRepeatableSprite* getStars() { return stars_; }
    virtual KvRepeatableSprite* getBottom() { return bottom_; }
    /// A copy of the game's record.
    virtual GameState getGameState() { return gameState_; }
    virtual void setGameState(GameState state) { gameState_ = state; }
    virtual GameScreenUI* getGameScreenUI() { return hud_; }
    /// The red line.
    virtual KvRepeatableSprite* getKickLine() { return redLine_; }
    virtual Praise* getPraise() { return praise_; }
    /// The world's ceiling, points.
    virtual float getTopY() { return topY_; }
    virtual NodePool* getNodePool() { return nodePool_; }
    virtual engine::SpriteBatchNode* getItemsBatch() { return itemsBatch_; }
    void onGameEnded() override;
    void touchAnywhereActive(TouchAnywhereMenu* menu) override;
    void onTutorialDone() override;
    void onYes(engine::Node* dialog) override;
    void onNo(engine::Node* dialog) override;
    void BeginContact(b2Contact* contact) override;
    void praiseGiven(float height) override;
    virtual void coinPickedUp(CoinItem* coin);
    virtual void bombHit(BombItem* bomb);
    virtual void timeItemPickedUp(TimeItem* item);
    virtual void updateBombDetector();
    virtual void gameDone();
    virtual void initPhysics();
    virtual void initWorldBounds();

    /// The contact's body that is not the ball's, or nullptr.
    b2Body* getBodyColidingWithBall(b2Contact* contact);

    // Views for tests, the runner and the benchmark.
    bool isGameRunning() const { return gameState_.getGameStarted() && !gameState_.getGameFinished(); }
    bool isPaused() const { return paused_; }
    bool isRocketKickReady() const { return rocketKickReady_; }
    bool isBulletTimeActive() const { return bulletTimeActive_; }
    bool isSuperKickInFlight() const { return superKickInFlight_; }
    float getTimeScale() const { return timeScale_; }
    float getRedLineY() const { return redLineY_; }
    float getRedLineSpeed() const { return redLineSpeed_; }
    float getRedLineDelay() const { return redLineDelay_; }
    float getSuperKickCharge() const { return superKickCharge_; }
    void setSuperKickCharge(float charge) { superKickCharge_ = charge; }
    float getSuperKickChargeLimit() const { return superKickChargeLimit_; }
    float getBombDetectorRange() const { return bombDetectorRange_; }
    b2Body* getFloorBody() const { return floorBody_; }
    ItemGenerator* getItemGenerator() const { return itemGenerator_; }
    Tutorial* getTutorial() const { return tutorial_; }
    YesNoDialog* getBackDialog() const { return backDialog_; }
    TouchAnywhereMenu* getTouchAnywhereMenu() const { return touchAnywhere_; }
    EndGameNode* getEndGameNode() const { return endGame_; }
    const std::vector<BombItem*>& getBombsInRange() const { return bombsInRange_; }
    const std::vector<engine::Sprite*>& getBombIndicators() const { return bombIndicators_; }

private:
    /// Where a thing at `x` (world points) is heard, left to right.
    float panOnField(float x) const;
    bool tutorialRunning();
    engine::Sprite* makeBombIndicator();

    b2World* world_ = nullptr;
    engine::Node* worldNode_ = nullptr;
    Ball* ball_ = nullptr;
    Control* control_ = nullptr;
    KvRepeatableSprite* stars_ = nullptr;
    KvRepeatableSprite* bottom_ = nullptr;
    GameState gameState_;
    GameScreenUI* hud_ = nullptr;
    KvRepeatableSprite* redLine_ = nullptr;
    Praise* praise_ = nullptr;
    float topY_ = 20000.f;
    NodePool* nodePool_ = nullptr;
    engine::SpriteBatchNode* itemsBatch_ = nullptr;
    bool rocketKickReady_ = false;
    bool bulletTimeActive_ = false;
    ItemGenerator* itemGenerator_ = nullptr;
    YesNoDialog* backDialog_ = nullptr;
    ParticleBurst* burstEffect_ = nullptr;
    ParticleBombExplode* explosionEffect_ = nullptr;
    bool paused_ = false;
    /// The ball was above the red line last frame (the line passing under it is heard).
    bool ballAboveRedLine_ = false;
    Tutorial* tutorial_ = nullptr;
    ParticleSmoke* smokeEffect_ = nullptr;
    EndGameNode* endGame_ = nullptr;
    float redLineDelay_ = 0.f;
    float redLineSpeed_ = 0.f;
    float redLineY_ = 0.f;
    float superKickCharge_ = 0.f;
    float superKickChargeLimit_ = 6000.f;
    float timeScale_ = 1.f;
    float timeScaleRate_ = 40.f;
    float maxTimeScale_ = 6.f;
    bool superKickInFlight_ = false;
    b2Body* floorBody_ = nullptr;
    TouchAnywhereMenu* touchAnywhere_ = nullptr;
    float bombDetectorRange_ = 1000.f;
    std::vector<BombItem*> bombsInRange_;
    engine::SpriteBatchNode* bombIndicatorBatch_ = nullptr;
    std::vector<engine::Sprite*> bombIndicators_;  // retained
    // Reused every frame by updateBodies, so the frame step does not allocate.
    std::vector<b2Body*> bodiesToDestroy_;
};
