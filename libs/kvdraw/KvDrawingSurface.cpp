/*
 * Turns finger touches into calls on the selected tool, each with a world location and a time on
 * the drawing's clock. The surface is registered with the touch dispatcher between onEnter and
 * onExit. update advances the surface's own clock, and touchBegan notes both clocks so that later
 * times of the touch follow from the difference. tracking_ says whether the tool has a stroke
 * open, and so whether a move continues, ends or begins one.
 */
#include "libs/kvdraw/KvDrawingSurface.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/KvDrawingTool.h"

KvDrawingSurface* KvDrawingSurface::createWithToolArray(engine::Array* tools) {
    KvDrawingSurface* surface = new (std::nothrow) KvDrawingSurface();
    if (surface && surface->initWithToolArray(tools)) {
        surface->autorelease();
        return surface;
    }
    // Also reached when the allocation failed; deleting a null pointer does nothing.
    delete surface;
    return nullptr;
}

bool KvDrawingSurface::initWithToolArray(engine::Array* tools) {
    if (!engine::Node::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    drawableArea_ = engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    drawing_ = KvDrawing::create();
    if (!drawing_) return false;
    // The surface's own reference, released in the destructor, so drawing_ stays valid even if the
    // child is removed from the node.
    drawing_->retain();
    addChild(drawing_);
    engine::assignRetained(tools_, tools ? tools : engine::Array::create());
    // With an empty array this only logs: no tool is current, and touchBegan refuses touches until
    // one is selected.
    selectTool(0);
    scheduleUpdate();
    return true;
}

KvDrawingSurface::~KvDrawingSurface() {
    // The tool must not keep pointing at a surface that is gone.
    if (currentTool_ && currentTool_->getSurface() == this) currentTool_->endUsingOnSurface(this);
    // Comes after the tool was told, because currentTool_ is not referenced by itself and the
    // array may hold the last reference to it.
    engine::releaseAndNull(tools_);
    engine::releaseAndNull(drawing_);
}

// An invalid index is logged and leaves the current tool in use.
void KvDrawingSurface::selectTool(int index) {
    if (!tools_ || index < 0 || static_cast<size_t>(index) >= tools_->count()) {
        engine::log("KvDrawingSurface: no tool %d among %zu", index,
                    tools_ ? tools_->count() : size_t(0));
        return;
    }
    // The old tool ends before the new one starts. If the same tool is selected again, the
    // opposite order would leave it hidden and without a surface.
    if (currentTool_) currentTool_->endUsingOnSurface(this);
    currentTool_ = static_cast<KvDrawingTool*>(tools_->objectAtIndex(static_cast<size_t>(index)));
    currentTool_->startUsingOnSurface(this);
}

bool KvDrawingSurface::touchBegan(engine::Touch* touch) {
    if (!enabled_ || !currentTool_) return false;
    // Both clocks must be noted before timeForTouch is called, since it counts from them.
    touchStartDrawingTime_ = drawing_->getTime();
    touchStartSurfaceTime_ = surfaceTime_;
    const engine::Point location = locationForTouch(touch);
    const float time = timeForTouch(touch);
    tracking_ =
        drawableArea_.containsPoint(location) && currentTool_->touchBegan(touch, location, time);
    return tracking_;
}

void KvDrawingSurface::touchMoved(engine::Touch* touch) {
    if (!currentTool_) return;
    const engine::Point location = locationForTouch(touch);
    // The start clocks are not taken again when the finger comes back, so a stroke begun here
    // continues the timeline of the same touch.
    const float time = timeForTouch(touch);
    if (drawableArea_.containsPoint(location)) {
        // A stroke that left the area begins anew where the finger comes back.
        if (tracking_)
            currentTool_->touchMoved(touch, location, time);
        else
            tracking_ = currentTool_->touchBegan(touch, location, time);
        return;
    }
    // The end carries the location outside the area. With tracking_ cleared, further moves outside
    // send nothing and lifting the finger there does not end the stroke twice.
    if (tracking_) currentTool_->touchEnded(touch, location, time);
    tracking_ = false;
}

void KvDrawingSurface::touchEnded(engine::Touch* touch) {
    if (!currentTool_ || !tracking_) return;
    // Cleared before the call, so isTracking() is already false inside the tool's handler.
    tracking_ = false;
    currentTool_->touchEnded(touch, locationForTouch(touch), timeForTouch(touch));
}

void KvDrawingSurface::touchCancelled(engine::Touch* touch) {
    if (!currentTool_ || !tracking_) return;
    tracking_ = false;
    currentTool_->touchCancelled(touch, locationForTouch(touch), timeForTouch(touch));
}

KvDrawing* KvDrawingSurface::getDrawing() {
    return drawing_;
}
int KvDrawingSurface::getTouchPriority() {
    return touchPriority_;
}
void KvDrawingSurface::setTouchPriority(int priority) {
    // Only stored; the dispatcher is given the value at the next onEnter.
    touchPriority_ = priority;
}
engine::Rect KvDrawingSurface::getDrawableArea() {
    return drawableArea_;
}
void KvDrawingSurface::setDrawableArea(const engine::Rect& area) {
    drawableArea_ = area;
}
bool KvDrawingSurface::getEnabled() {
    return enabled_;
}
void KvDrawingSurface::setEnabled(bool enabled) {
    enabled_ = enabled;
}

float KvDrawingSurface::timeForTouch(engine::Touch*) {
    // If the touch began at surface time 12 and drawing time 5, then at surface time 12.5 the
    // result is 12.5 - 12 + 5 = 5.5.
    return surfaceTime_ - touchStartSurfaceTime_ + touchStartDrawingTime_;
}

engine::Point KvDrawingSurface::locationForTouch(engine::Touch* touch) {
    // Touches arrive in design points, which are the world's coordinates.
    return touch ? touch->getLocation() : engine::Point();
}

void KvDrawingSurface::update(float dt) {
    surfaceTime_ += dt;
}

void KvDrawingSurface::onEnter() {
    engine::Node::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                               true);
}

void KvDrawingSurface::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Node::onExit();
}
