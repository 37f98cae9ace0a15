#include "libs/kvdraw/KvRenderContext.h"

namespace {
const KvRenderContext* gCurrent = nullptr;
}  // namespace

KvRenderContext::Scope::Scope(engine::Renderer& renderer, const engine::AffineTransform& transform)
    : previous_(gCurrent), context_(new KvRenderContext(renderer, transform)) {
    gCurrent = context_;
}

KvRenderContext::Scope::~Scope() {
    gCurrent = previous_;
    delete context_;
}

const KvRenderContext* KvRenderContext::current() {
    return gCurrent;
}
