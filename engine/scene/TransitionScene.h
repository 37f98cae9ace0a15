#pragma once

#include "engine/scene/Scene.h"

namespace engine {

/// A scene that moves from the running scene to a new one over a duration.
/// Both scenes are on stage (running) while it lasts; input is off. When it
/// ends the director makes the new scene the running one, and the old scene
/// exits, is cleaned up and released.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    /// Progress from 0 to 1.
    float getProgress() const;

protected:
    bool initWithDuration(float duration, Scene* scene);
    /// Draws the two scenes for the current progress.
    virtual void drawScenes(Renderer& renderer, const AffineTransform& parentTransform) = 0;
    void finish();

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    bool finished_ = false;
};

/// Fades the new scene in over the old one.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);

protected:
    void drawScenes(Renderer& renderer, const AffineTransform& parentTransform) override;
};

}  // namespace engine
