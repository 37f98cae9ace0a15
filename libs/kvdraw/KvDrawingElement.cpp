/*
 * Neutral defaults for a drawing's elements: the hooks do nothing or return a constant, and the
 * only state kept is the flag for having appeared, so a subclass overrides just what it needs.
 */
#include "libs/kvdraw/KvDrawingElement.h"

void KvDrawingElement::willAppearOnDrawing(KvDrawing*) {}
void KvDrawingElement::startAnimation() {}
void KvDrawingElement::endAnimation() {}
// True reports a finished replay at once, whatever the time.
bool KvDrawingElement::animationUpdate(float) {
    return true;
}
void KvDrawingElement::draw() {}
float KvDrawingElement::getEndTime() {
    return 0.f;
}
float KvDrawingElement::getSpeedupMultiplier() {
    return 1.f;
}
bool KvDrawingElement::getRequiresRenderBuffer() {
    return false;
}
engine::Rect KvDrawingElement::getBoundingBox() {
    return engine::Rect(0.f, 0.f, 0.f, 0.f);
}
void KvDrawingElement::translateBy(const engine::Point&) {}
bool KvDrawingElement::getAppearedOnDrawing() {
    return appearedOnDrawing_;
}
void KvDrawingElement::setAppearedOnDrawing(bool appeared) {
    appearedOnDrawing_ = appeared;
}
