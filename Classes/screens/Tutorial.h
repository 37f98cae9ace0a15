#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

class GameScreen;
class KvDrawing;
class SlashLine;
class TutorialDelegate;

/// The first game's scripted demonstration: for 15 s, while the game stands
/// still, a hand swipes under the ball and draws a trail, the ball and the
/// camera move to show the red line, and four captions slide in one after
/// another. Then it removes its nodes, tells its delegate and play begins;
/// the empty layer stays on the screen.
///
/// The hand and the trail's drawing are children of the screen's world node
/// (the tutorial also holds a reference to each until the script ends); the
/// captions are children of this layer. The delegate is not owned. Times in
/// seconds from the start, positions in points. Main thread.
class Tutorial : public engine::Layer {
public:
    /// Length of the whole script.
    static constexpr float kScriptTime = 15.f;
    /// How far the hand travels in one stroke.
    static constexpr float kHandStroke = 100.f;
    static constexpr int kCaptionCount = 4;

    Tutorial() = default;
    ~Tutorial() override;

    /// Builds the hand, the drawing and the captions and starts the script;
    /// false only when the layer fails.
    virtual bool initWithScreen(GameScreen* screen);
    /// True from building until the script ends.
    virtual bool getTutorialRunning();
    virtual TutorialDelegate* getDelegate();
    virtual void setDelegate(TutorialDelegate* delegate);
    /// The end of the script: removes everything and tells the delegate.
    virtual void onAnimationDone();
    /// A fresh trail follows the hand's fingertip.
    virtual void startTrackingHandWithSlash();
    /// The stroke's trail vanishes at once.
    virtual void stopTrackingHandWithSlash();

    /// Feeds the trail with the fingertip's position.
    void update(float dt) override;

    engine::Sprite* getHand() const { return hand_; }
    KvDrawing* getDrawing() const { return drawing_; }
    SlashLine* getTrail() const { return trail_; }
    bool isTracking() const { return tracking_; }

private:
    void addCaption(const char* text, int index, float wait, float stay);

    bool tutorialRunning_ = false;
    TutorialDelegate* delegate_ = nullptr;
    engine::Vec2 redLinePosition_;
    bool tracking_ = false;
    engine::Sprite* hand_ = nullptr;
    SlashLine* trail_ = nullptr;
    KvDrawing* drawing_ = nullptr;
    GameScreen* screen_ = nullptr;
};
