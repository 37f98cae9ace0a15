/*
 * Runs a clock over a list of shared elements and draws them in order. Outside a replay, update
 * passes the frame step to the active element; during one, it passes the clock's absolute time
 * instead. The active index also limits what draw shows during a replay, so time_,
 * activeElementIndex_ and animating_ have to change together.
 */
#include "libs/kvdraw/KvDrawing.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"
#include "libs/kvdraw/KvDrawingAnimationDelegate.h"
#include "libs/kvdraw/KvDrawingElement.h"
#include "libs/kvdraw/KvRenderContext.h"

KvDrawing* KvDrawing::create() {
    KvDrawing* drawing = new (std::nothrow) KvDrawing();
    if (drawing && drawing->init()) {
        drawing->autorelease();
        return drawing;
    }
    delete drawing;
    return nullptr;
}

// The array exists before any init runs, so initWithDrawing can fill it at once; the retain is
// paired with the release in the destructor.
KvDrawing::KvDrawing() : elements_(engine::Array::create()) {
    elements_->retain();
}

KvDrawing::~KvDrawing() {
    engine::releaseAndNull(elements_);
}

bool KvDrawing::init() {
    if (!engine::Node::init()) return false;
    scheduleUpdate();
    return true;
}

bool KvDrawing::initWithDrawing(KvDrawing* other) {
    // Copying from itself must stop here, since removeAllObjects would empty the very array that
    // is read next. It counts as success; null fails.
    if (!other || other == this) return other == this;
    tag_ = other->getTag();
    animationDelegate_ = other->getAnimationDelegate();
    timeMultiplier_ = other->getTimeMultiplier();
    activeElementIndex_ = other->activeElementIndex_;
    time_ = other->time_;
    animating_ = other->animating_;
    elements_->removeAllObjects();
    // Both drawings now refer to the same element objects, so translateBy on one moves the lines
    // in the other too.
    elements_->addObjectsFromArray(other->elements_);
    return true;
}

void KvDrawing::addElement(KvDrawingElement* element) {
    if (!element) {
        engine::log("KvDrawing: no element to add");
        return;
    }
    if (elements_->count() == 0) time_ = 0.f;
    // Must come before the element is added: otherwise endAnimation would reach it too, and the
    // clock would be taken from its end time.
    if (animating_) stopAnimation();
    elements_->addObject(element);
    activeElementIndex_ = static_cast<int>(elements_->count()) - 1;
}

void KvDrawing::runAnimation() {
    time_ = 0.f;
    for (engine::Ref* object : *elements_) {
        auto* element = static_cast<KvDrawingElement*>(object);
        element->startAnimation();
        // Makes draw call willAppearOnDrawing again as each element shows up in the replay.
        element->setAppearedOnDrawing(false);
    }
    // In an empty drawing index 0 names no element, so the next update finds none active and ends
    // the replay.
    activeElementIndex_ = 0;
    animating_ = true;
}

void KvDrawing::stopAnimation() {
    // Without this return, the running clock of a drawing that is not replaying would jump to the
    // last element's end time.
    if (!animating_) return;
    for (engine::Ref* object : *elements_) static_cast<KvDrawingElement*>(object)->endAnimation();
    animating_ = false;
    const int count = static_cast<int>(elements_->count());
    if (count > 0) time_ = elementAt(count - 1)->getEndTime();
    activeElementIndex_ = count - 1;
}

void KvDrawing::clear() {
    elements_->removeAllObjects();
    animating_ = false;
    time_ = 0.f;
    activeElementIndex_ = -1;
}

// Unlike create, this does not autorelease the result. A copy taken during a replay starts in the
// middle of it, with the same clock and active index.
KvDrawing* KvDrawing::clone() {
    KvDrawing* copy = new (std::nothrow) KvDrawing();
    if (!copy) return nullptr;
    if (!copy->init() || !copy->initWithDrawing(this)) {
        copy->release();
        return nullptr;
    }
    return copy;
}

engine::Rect KvDrawing::getBoundingBox() {
    if (elements_->count() == 0) return engine::Rect(0.f, 0.f, 0.f, 0.f);
    bool first = true;
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    for (engine::Ref* object : *elements_) {
        const engine::Rect r = static_cast<KvDrawingElement*>(object)->getBoundingBox();
        // The first rectangle seeds the limits; starting from the zeros would pull the origin in.
        // Spans 10 to 20 and 30 to 50 in x give x 10 and width 40, not x 0 and width 50.
        if (first) {
            minX = r.getMinX();
            minY = r.getMinY();
            maxX = r.getMaxX();
            maxY = r.getMaxY();
            first = false;
            continue;
        }
        minX = std::min(minX, r.getMinX());
        minY = std::min(minY, r.getMinY());
        maxX = std::max(maxX, r.getMaxX());
        maxY = std::max(maxY, r.getMaxY());
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

void KvDrawing::translateBy(const engine::Point& d) {
    for (engine::Ref* object : *elements_) static_cast<KvDrawingElement*>(object)->translateBy(d);
}

int KvDrawing::getTag() const {
    return tag_;
}
void KvDrawing::setTag(int tag) {
    tag_ = tag;
}
KvDrawingAnimationDelegate* KvDrawing::getAnimationDelegate() {
    return animationDelegate_;
}
void KvDrawing::setAnimationDelegate(KvDrawingAnimationDelegate* delegate) {
    animationDelegate_ = delegate;
}
float KvDrawing::getTimeMultiplier() {
    return timeMultiplier_;
}
void KvDrawing::setTimeMultiplier(float multiplier) {
    timeMultiplier_ = multiplier;
}
float KvDrawing::getTime() {
    return time_;
}
void KvDrawing::setTime(float time) {
    time_ = time;
}
engine::Array* KvDrawing::getElements() {
    return elements_;
}

void KvDrawing::animationOver() {
    // Stopping first lets the delegate see the final clock and start a new replay from its
    // callback without having it stopped afterwards.
    stopAnimation();
    if (animationDelegate_) animationDelegate_->onDrawingAnimationOver(this);
}

void KvDrawing::setActiveElementIndex(int index) {
    // The count is made signed before subtracting, so an empty drawing gives -1 instead of a huge
    // number. With 3 elements, index 5 becomes 2; negative values are kept and name no element.
    activeElementIndex_ = std::min(index, static_cast<int>(elements_->count()) - 1);
}

int KvDrawing::getActiveElementIndex() {
    return activeElementIndex_;
}

KvDrawingElement* KvDrawing::getActiveElement() {
    return elementAt(activeElementIndex_);
}

KvDrawingElement* KvDrawing::elementAt(int index) const {
    // Taken as unsigned, -1 is beyond any count.
    if (static_cast<unsigned int>(index) >= elements_->count()) return nullptr;
    return static_cast<KvDrawingElement*>(elements_->objectAtIndex(static_cast<size_t>(index)));
}

void KvDrawing::update(float dt) {
    KvDrawingElement* active = getActiveElement();
    if (!animating_) {
        time_ += dt;
        if (active) active->update(dt);
        return;
    }
    time_ += timeMultiplier_ * dt;
    if (!active) {
        animationOver();
        return;
    }
    // Adds to the step above: with a time multiplier of 1, a speedup of 0.5 and dt 0.1, the clock
    // moves 0.15 s in this frame.
    time_ += active->getSpeedupMultiplier() * dt;
    if (active->animationUpdate(time_)) {
        setActiveElementIndex(activeElementIndex_ + 1);
        animationOver();
    }
}

void KvDrawing::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    const int count = static_cast<int>(elements_->count());
    int drawn = count;
    // Elements after the active one stay hidden: active index 1 of 5 draws two, and -1 draws none.
    if (animating_) drawn = std::max(0, std::min(activeElementIndex_ + 1, count));
    // Element draw calls take no arguments; the renderer and transform reach KvDrawArray::draw
    // through this scope, so it must outlive the loop.
    KvRenderContext::Scope scope(renderer, transform);
    // Hold the elements: one may clear the drawing while it is drawn.
    engine::RefPtr<engine::Array> elements(elements_);
    // The count is read again on each pass because an element's callback may shorten the array.
    for (int i = 0; i < drawn && i < static_cast<int>(elements->count()); ++i) {
        // Keeps the element alive through its own calls even if they remove it from the array.
        engine::RefPtr<KvDrawingElement> element(
            static_cast<KvDrawingElement*>(elements->objectAtIndex(static_cast<size_t>(i))));
        if (element->getRequiresRenderBuffer()) {
            ENGINE_ASSERT(false,
                          "KvDrawing: an element that needs a render buffer cannot be drawn");
            continue;
        }
        // The flag lives on the element, so one shared with a clone gets the call from whichever
        // drawing draws it first.
        if (!element->getAppearedOnDrawing()) {
            element->willAppearOnDrawing(this);
            element->setAppearedOnDrawing(true);
        }
        element->draw();
    }
}
