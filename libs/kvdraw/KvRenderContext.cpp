/*
 * Tracks the innermost context in one global pointer; each scope saves the pointer it finds and
 * restores it on destruction, so scopes must close in reverse order.
 */
#include "libs/kvdraw/KvRenderContext.h"

namespace {
const KvRenderContext* gCurrent = nullptr;
}  // namespace

KvRenderContext::Scope::Scope(engine::Renderer& renderer, const engine::AffineTransform& transform)
    : previous_(gCurrent), context_(renderer, transform) {
    gCurrent = &context_;
}

KvRenderContext::Scope::~Scope() { gCurrent = previous_; }

const KvRenderContext* KvRenderContext::current() {
    return gCurrent;
}
