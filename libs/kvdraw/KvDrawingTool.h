#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Touch;
}  // namespace engine

class KvDrawingSurface;

/// Base of the tools of a `KvDrawingSurface`: the surface hands it the touches
/// it claims, with a location (world points) and a time (seconds of the
/// drawing's clock). The base refuses every touch. The surface is not
/// referenced. Main thread only.
class KvDrawingTool : public engine::Node {
public:
    /// Remembers the surface and shows the tool.
    virtual void startUsingOnSurface(KvDrawingSurface* surface);
    /// Forgets the surface and hides the tool.
    virtual void endUsingOnSurface(KvDrawingSurface* surface);
    /// True to take the stroke; the base refuses.
    virtual bool touchBegan(engine::Touch* touch, const engine::Point& location, float time);
    virtual void touchMoved(engine::Touch* touch, const engine::Point& location, float time);
    virtual void touchEnded(engine::Touch* touch, const engine::Point& location, float time);
    virtual void touchCancelled(engine::Touch* touch, const engine::Point& location, float time);

    /// The surface the tool is used on, or nullptr.
    KvDrawingSurface* getSurface() const { return surface_; }

protected:
    KvDrawingTool() = default;

    KvDrawingSurface* surface_ = nullptr;
};
