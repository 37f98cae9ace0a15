#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Renderer;
}  // namespace engine

/// The renderer and node-to-world transform of the drawing whose elements are
/// being drawn. A drawing opens a scope around its elements' `draw()`, so the
/// elements (and their vertex arrays) draw in the drawing's space without
/// taking the renderer as an argument. Scopes nest. Main thread only.
class KvRenderContext {
public:
    /// Makes (renderer, transform) current until the scope ends.
    class Scope;

    /// The innermost open context, or nullptr outside any drawing's draw.
    static const KvRenderContext* current();

    engine::Renderer& getRenderer() const { return *renderer_; }
    const engine::AffineTransform& getTransform() const { return transform_; }

private:
    KvRenderContext(engine::Renderer& renderer, const engine::AffineTransform& transform)
        : renderer_(&renderer), transform_(transform) {}

    engine::Renderer* renderer_;
    engine::AffineTransform transform_;
};

// The context lives in the scope itself: a drawing drawn every frame opens
// one without touching the heap.
class KvRenderContext::Scope {
public:
    Scope(engine::Renderer& renderer, const engine::AffineTransform& transform);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const KvRenderContext* previous_;
    KvRenderContext context_;
};
