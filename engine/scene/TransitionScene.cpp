/*
 * Keeps two scenes on stage for a set time, then hands over to the incoming one.
 * initWithDuration() retains both, onEnter() enters the incoming scene and starts the per-frame
 * update, and update() adds up time until finish() asks the director for the replacement.
 * Meanwhile visit() leaves the drawing to drawScenes(), which a subclass blends by getProgress().
 */
#include "engine/scene/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

TransitionScene::~TransitionScene() {
    releaseAndNull(inScene_);
    releaseAndNull(outScene_);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "a transition needs a scene");
    if (!scene || !Scene::init()) return false;
    duration_ = duration > 0.f ? duration : 0.f;
    assignRetained(inScene_, scene);
    // May be null, so each later use of outScene_ tests for it.
    assignRetained(outScene_, Director::getInstance()->getRunningScene());
    ENGINE_ASSERT(inScene_ != outScene_, "a scene cannot replace itself");
    return inScene_ != outScene_;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    if (outScene_) outScene_->onExit();
    // The incoming scene gets no onExit() here: it stays on stage and is only told that the
    // transition is over.
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_) outScene_->cleanup();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ >= duration_) finish();
}

float TransitionScene::getProgress() const {
    if (duration_ <= 0.f) return 1.f;
    float t = elapsed_ / duration_;
    return t > 1.f ? 1.f : t;
}

void TransitionScene::finish() {
    // Set first, so a further update() returns at once and cannot request a second replacement.
    finished_ = true;
    unscheduleUpdate();
    Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    drawScenes(renderer, parentTransform);
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    TransitionCrossFade* t = new TransitionCrossFade();
    if (t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

void TransitionCrossFade::drawScenes(Renderer& renderer, const AffineTransform& parentTransform) {
    float alpha = renderer.getGlobalAlpha();
    if (outScene_) outScene_->visit(renderer, parentTransform);
    // Scales the alpha already in force: 0.8 at progress 0.5 draws the incoming scene at 0.4. The
    // old value is put back for whatever is drawn next.
    renderer.setGlobalAlpha(alpha * getProgress());
    inScene_->visit(renderer, parentTransform);
    renderer.setGlobalAlpha(alpha);
}

}  // namespace engine
