#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// The rendering backend seen by nodes. Two implementations exist: OpenGL
/// ES 2.0 (render/gles2/) and null (render/null/), picked by one factory.
/// Nodes draw through it in design points; the backend maps points to pixels.
/// Main thread only.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame of the given design size (points) and pixel size.
    virtual void beginFrame() {}
    virtual void endFrame() {}

    /// A multiplier for every colour's alpha, used by cross-fades (0..1).
    void setGlobalAlpha(float alpha) { globalAlpha_ = alpha; }
    float getGlobalAlpha() const { return globalAlpha_; }

    /// Draw calls issued since the frame began (what the batch tests count).
    unsigned int getDrawCallCount() const { return drawCalls_; }

protected:
    float globalAlpha_ = 1.f;
    unsigned int drawCalls_ = 0;
};

}  // namespace engine
