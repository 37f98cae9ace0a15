#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

/// How the design resolution is fitted into the device frame.
enum class ResolutionPolicy {
    /// Stretch each axis to fill the frame.
    ExactFit,
    /// Fill the whole frame keeping the aspect ratio; what does not fit is cut off.
    NoBorder,
    /// Show the whole design keeping the aspect ratio; bars fill the rest.
    ShowAll,
};

/// The engine's scene director: runs one scene at a time, drives the frame
/// (scheduler, actions, drawing, autorelease pool) and knows the screen's
/// geometry. A process-wide singleton; main thread only.
///
/// Geometry: the frame size is the device surface in pixels; the design
/// resolution (320 × 480 for the game) is the coordinate space of every node,
/// in points. The content scale factor says how many texture pixels make one
/// point (2 for the "hd" pictures).
class Director {
public:
    static Director* getInstance();

    // --- geometry
    void setFrameSize(float widthPixels, float heightPixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// The size of the design space in points.
    const Size& getWinSize() const { return designSize_; }
    Size getWinSizeInPixels() const;
    /// The part of the design space that shows on the frame.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Frame pixels per design point on each axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The design rectangle's place on the frame, in pixels (y up).
    Rect getViewportInPixels() const;
    /// A frame pixel (origin top-left, y down) in design points (y up).
    Vec2 convertFramePointToDesign(float x, float y) const;

    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScaleFactor_; }
    /// The resource directory searched first for every file ("hd").
    void setResourceDirectory(const char* directory);
    const char* getResourceDirectory() const;
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }

    // --- frame clock
    /// Seconds between frames (1/60 by default).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// A paused director still draws, but its scheduler and actions stand still.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    /// A stopped animation runs no frame at all until started again.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    /// One frame: the scheduler's updates and timers, the actions, a pending
    /// scene change, drawing (when a renderer is set), then the pool drain.
    void mainLoop(float dt);
    unsigned long getTotalFrames() const { return totalFrames_; }

    // --- scenes
    /// Runs the first scene at once.
    void runWithScene(Scene* scene);
    /// Replaces the running scene (or transition) at the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    /// A scene handed to `replaceScene` that takes over at the end of this frame.
    bool hasPendingScene() const { return next_ != nullptr; }
    /// A node drawn over the running scene every frame and kept across scene
    /// changes (notices and prompts of the platform). It is retained, entered
    /// at once and left by `end()` or when replaced; nullptr removes it.
    void setOverlayNode(Node* node);
    Node* getOverlayNode() const { return overlay_; }
    /// Goes up by one whenever the running scene changes (a transition
    /// starting or ending included): what was found in the running scene
    /// stays valid while it holds.
    unsigned long getSceneChangeCount() const { return sceneChanges_; }
    /// Ends the running and pending scenes (exit, clean-up, release); for
    /// shutting down and for tests.
    void end();

    // --- services
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }
    /// The backend frames are drawn with (not owned); nullptr draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    /// Draws the running scene with the current renderer (done by mainLoop).
    void drawScene();

private:
    Director();
    void setNextScene();
    void updateScale();

    Size frameSize_{320.f, 480.f};
    Size designSize_{320.f, 480.f};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float contentScaleFactor_ = 1.f;
    bool depthTest_ = false;
    double animationInterval_ = 1.0 / 60.0;
    bool paused_ = false;
    bool animating_ = true;
    unsigned long totalFrames_ = 0;
    unsigned long sceneChanges_ = 0;
    // Once a new scene has been drawn this many frames, the GL copies of
    // pictures it did not draw in them are let go (read again when needed).
    static constexpr unsigned long kSettleFrames = 30;
    unsigned long settledScene_ = 0;
    unsigned long settleCountdown_ = 0;
    void releaseWhatTheSceneDoesNotDraw();
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    Node* overlay_ = nullptr;
    Scheduler* scheduler_;
    ActionManager* actionManager_;
    TouchDispatcher* touchDispatcher_;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
