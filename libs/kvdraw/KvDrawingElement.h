#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class KvDrawing;

/// One element of a `KvDrawing` (the library's only kind is the line). The
/// base does nothing and reports an empty, instantly finished element.
/// Reference counted; the drawing holds a reference. Main thread only.
class KvDrawingElement : public engine::Ref {
public:
    ~KvDrawingElement() override = default;

    /// Called once, before the element is first drawn by the drawing.
    virtual void willAppearOnDrawing(KvDrawing* drawing);
    /// A replay animation begins: the element hides what it shows.
    virtual void startAnimation();
    /// A replay animation ends: the element shows everything.
    virtual void endAnimation();
    /// Reveals what was drawn up to time t (seconds); true when finished.
    virtual bool animationUpdate(float time);
    /// Draws the element; called by the drawing each frame.
    virtual void draw();
    /// Drawing time of the element's last part, in seconds.
    virtual float getEndTime();
    /// Extra clock rate of a replay while this element is active.
    virtual float getSpeedupMultiplier();
    /// An element that needs a render buffer cannot be drawn by a drawing.
    virtual bool getRequiresRenderBuffer();
    /// Bounds in the drawing's space, design points.
    virtual engine::Rect getBoundingBox();
    /// Moves the element by d design points.
    virtual void translateBy(const engine::Point& d);
    virtual bool getAppearedOnDrawing();
    virtual void setAppearedOnDrawing(bool appeared);

protected:
    KvDrawingElement() = default;

private:
    bool appearedOnDrawing_ = false;
};
