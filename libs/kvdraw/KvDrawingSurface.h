#pragma once

#include "engine/base/Array.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

class KvDrawing;
class KvDrawingTool;

/// A node on which a user draws with a finger. It owns a `KvDrawing` (its
/// child), takes the touches that fall inside its drawable area and hands
/// them, with a location (world points) and a time, to the selected tool.
///
/// Touch times continue the drawing's clock from the moment the touch
/// began, so a stroke stays on the drawing's timeline even when adding its
/// line restarts that clock. The surface registers for targeted, swallowed
/// touches while it is on stage.
///
/// Ownership: the tools array is referenced; the current tool is one of
/// them. Main thread only.
class KvDrawingSurface : public engine::Node, public engine::TouchDelegate {
public:
    static constexpr int kDefaultTouchPriority = 1;

    /// A new surface with the given tools (`KvDrawingTool`s), tool 0
    /// selected, already asking for its per-frame step; autoreleased.
    static KvDrawingSurface* createWithToolArray(engine::Array* tools);
    ~KvDrawingSurface() override;

    /// Makes tool i current (the old one stops being used); i must be valid.
    virtual void selectTool(int index);
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    virtual KvDrawing* getDrawing();
    virtual int getTouchPriority();
    virtual void setTouchPriority(int priority);
    /// Touches outside it (world points) are not drawn.
    virtual engine::Rect getDrawableArea();
    virtual void setDrawableArea(const engine::Rect& area);
    virtual bool getEnabled();
    /// A disabled surface claims no new touches; a stroke under way goes on.
    virtual void setEnabled(bool enabled);
    /// Seconds on the drawing's timeline for the current touch.
    virtual float timeForTouch(engine::Touch* touch);
    /// The touch's location in world points.
    virtual engine::Point locationForTouch(engine::Touch* touch);

    /// Per-frame step: the surface clock.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    KvDrawingTool* getCurrentTool() const { return currentTool_; }
    bool isTracking() const { return tracking_; }

protected:
    KvDrawingSurface() = default;
    bool initWithToolArray(engine::Array* tools);

private:
    KvDrawing* drawing_ = nullptr;
    int touchPriority_ = kDefaultTouchPriority;
    engine::Rect drawableArea_;
    bool enabled_ = true;
    float surfaceTime_ = 0.f;
    float touchStartSurfaceTime_ = 0.f;
    float touchStartDrawingTime_ = 0.f;
    KvDrawingTool* currentTool_ = nullptr;
    engine::Array* tools_ = nullptr;
    bool tracking_ = false;
};
