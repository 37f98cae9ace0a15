#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

class ControlDelegate;
class GameScreen;
class KvDrawing;
class SlashLine;

/// Turns one finger into kicks. Draws the finger's trail on a drawing that
/// sits on the screen (over the world), tests every touch sample, and a finger
/// held still every frame, against the ball, and hands each kick velocity
/// (m/s) to its delegate. After a kick the same finger is locked for 0.5 s; a
/// second finger is ignored. While the game is paused it takes no finger,
/// and lets go of one already down. Made with `new` by the game screen, which holds
/// and releases it. Touch and frame callbacks on the main thread.
class Control : public engine::Node, public engine::TouchDelegate {
public:
    Control() = default;
    ~Control() override;

    virtual bool initWithScreen(GameScreen* screen);
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    virtual ControlDelegate* getDelegate() { return delegate_; }
    virtual void setDelegate(ControlDelegate* delegate) { delegate_ = delegate; }
    virtual void* getSlash() { return slash_; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    /// Tests the sample `p` (and the sweep from the previous sample `q`, when
    /// given) against the ball and kicks on a hit. Screen points.
    void onTouch(const engine::Vec2& p, const engine::Vec2* q);

    bool isKickLocked() const { return kickLocked_; }
    bool isTouching() const { return touching_; }
    KvDrawing* getDrawing() const { return drawing_; }

private:
    void endTouch();

    ControlDelegate* delegate_ = nullptr;
    void* slash_ = nullptr;
    double clock_ = 0.0;
    double lastTouchTime_ = 0.0;
    float kickCooldown_ = 0.f;
    SlashLine* currentTrail_ = nullptr;
    KvDrawing* drawing_ = nullptr;
    /// The finger that draws the trail (not retained; compared only).
    const engine::Touch* finger_ = nullptr;
    bool touching_ = false;
    bool kickLocked_ = false;
    engine::Vec2 lastTouchLocation_;
    GameScreen* screen_ = nullptr;
};

/// A kick control's trail: a smoothed white slash 24 points wide.
SlashLine* createLine();
