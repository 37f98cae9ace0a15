/*
 * Runs the engine's frames and converts between device pixels and design points. A mainLoop call
 * advances the scheduler and actions, swaps in a scene queued by replaceScene, draws, and then
 * drains the autorelease pool, so what was autoreleased during the frame outlives its drawing. The
 * pointers running_, next_ and overlay_ own a reference each, which is handed over or released as
 * scenes come and go. The geometry functions work from the frame size, the design size and the
 * scales that updateScale derives from both.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/HeapRelease.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes may outlive static destruction order.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()) {}

void Director::setFrameSize(float widthPixels, float heightPixels) {
    frameSize_ = Size(widthPixels, heightPixels);
    updateScale();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Both sizes are divisors in updateScale, so zero or negative values leave the old resolution
    // in place.
    if (width <= 0.f || height <= 0.f) return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScale();
}

void Director::updateScale() {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::ExactFit: scaleX_ = sx; scaleY_ = sy; break;
        case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(sx, sy); break;
    }
}

Size Director::getWinSizeInPixels() const { return designSize_ * contentScaleFactor_; }

Size Director::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 Director::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        Size visible = getVisibleSize();
        // Half of the hidden part lies on either side: when 270 of 320 points show in width, the
        // origin is x = 25, y = 0.
        return Vec2((designSize_.width - visible.width) / 2.f,
                    (designSize_.height - visible.height) / 2.f);
    }
    return Vec2();
}

Rect Director::getViewportInPixels() const {
    float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    // The rectangle is centred. Under ShowAll, 320 × 480 at scale 2 in a 640 × 1136 frame gives
    // (0, 88, 640, 960); under NoBorder the origin turns negative on the axis that is cut.
    return Rect((frameSize_.width - w) / 2.f, (frameSize_.height - h) / 2.f, w, h);
}

Vec2 Director::convertFramePointToDesign(float x, float y) const {
    Rect vp = getViewportInPixels();
    // The y axis is flipped before the viewport offset comes off: with that ShowAll viewport,
    // pixel (320, 568) becomes (320 / 2, (1136 - 568 - 88) / 2) = (160, 240), the design's centre.
    return Vec2((x - vp.origin.x) / scaleX_, (frameSize_.height - y - vp.origin.y) / scaleY_);
}

void Director::setContentScaleFactor(float scale) {
    if (scale > 0.f) contentScaleFactor_ = scale;
}

void Director::setResourceDirectory(const char* directory) {
    FileUtils::getInstance()->setResourceDirectory(directory ? directory : "");
}

const char* Director::getResourceDirectory() const {
    return FileUtils::getInstance()->getResourceDirectory().c_str();
}

void Director::mainLoop(float dt) {
    // Streamed music is read ahead of the audio thread here, paused or not.
    Audio::getInstance()->feedStreams();
    if (!animating_) return;
    if (!paused_) {
        scheduler_->update(dt);
        // The time scale is read after the scheduler has run, so a change made by a callback
        // reaches the actions in the same frame.
        actionManager_->update(dt * scheduler_->getTimeScale());
    }
    // The swap waits until callbacks and actions are done, so a scene that replaces itself from
    // one of them is not released while its code runs. It happens in a paused director too.
    if (next_) setNextScene();
    drawScene();
    AutoreleasePool::getInstance().drain();
    ++totalFrames_;
    releaseWhatTheSceneDoesNotDraw();
}

void Director::releaseWhatTheSceneDoesNotDraw() {
    if (sceneChanges_ != settledScene_) {
        settledScene_ = sceneChanges_;
        settleCountdown_ = kSettleFrames;
        return;
    }
    // The zero test comes first, so the unsigned counter cannot wrap. It reaches zero on the 30th
    // frame after the one that set it, the work below runs once, and it then rests at zero until
    // the scene changes again.
    if (settleCountdown_ == 0 || --settleCountdown_ > 0 || !renderer_) return;
    // The last scene's pictures go, and with them the heap they held; so do
    // the decoded pixels of pictures loaded ahead that no scene drew yet.
    const size_t released = renderer_->releaseTexturesIdleFor(kSettleFrames);
    // dropFilePixels stands first because a true left operand would skip the right one, and the
    // pixels must go whether or not textures were released.
    if (TextureCache::getInstance()->dropFilePixels() > 0 || released > 0) releaseFreeHeap();
}

void Director::drawScene() {
    if (!renderer_ || !running_) return;
    renderer_->beginFrame();
    running_->visit(*renderer_, AffineTransform::identity());
    if (overlay_) overlay_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

void Director::runWithScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "runWithScene of a null scene");
    ENGINE_ASSERT(running_ == nullptr, "a scene is already running");
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    ++sceneChanges_;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // The scene is just queued here, and a later call before the swap takes its place.
    assignRetained(next_, scene);
}

void Director::setNextScene() {
    Scene* next = next_;
    next_ = nullptr;
    // Both types are read before the release below, which may destroy the running scene.
    bool runningIsTransition = dynamic_cast<TransitionScene*>(running_) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    // A transition keeps the old scene on stage until it ends; otherwise the
    // old scene leaves now and its callbacks and actions go.
    if (running_ && !nextIsTransition) {
        running_->onExit();
        running_->cleanup();
    }
    if (running_) running_->release();
    running_ = next;  // takes next_'s reference
    ++sceneChanges_;
    // A scene that follows a transition gets no enter calls here; it has to be on stage already by
    // the time the transition hands over.
    if (!runningIsTransition) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

namespace {
// Takes `node` off the stage for good: it leaves, stops its actions and
// callbacks, and the director's reference goes. The field is cleared first,
// so nothing reached from onExit sees a node on its way out.
template <class T>
void leaveStage(T*& field) {
    T* node = field;
    field = nullptr;
    node->onExit();
    node->cleanup();
    node->release();
}
}  // namespace

void Director::setOverlayNode(Node* node) {
    // Setting the same node again must not make it exit and enter, nor drop what may be its last
    // reference before the retain.
    if (node == overlay_) return;
    if (overlay_) leaveStage(overlay_);
    if (node) {
        node->retain();
        overlay_ = node;
        overlay_->onEnter();
        overlay_->onEnterTransitionDidFinish();
    }
}

void Director::end() {
    setOverlayNode(nullptr);
    if (next_) {
        // A queued scene was not entered by replaceScene, so it is released with no exit calls.
        releaseAndNull(next_);
    }
    if (running_) {
        ++sceneChanges_;
        leaveStage(running_);
    }
    touchDispatcher_->cancelAllTouches();
    // Drained last, so that objects autoreleased by the exit callbacks go as well.
    AutoreleasePool::getInstance().drain();
}

}  // namespace engine
