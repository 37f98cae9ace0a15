/*
 * Turns a renderer kind into a newly made backend owned by the caller, with the null one as the
 * fallback.
 */
#include "engine/render/RendererFactory.h"

#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/null/NullRenderer.h"

namespace engine {

std::unique_ptr<Renderer> createRenderer(RendererKind kind) {
    switch (kind) {
        case RendererKind::GLES2: return std::make_unique<GLES2Renderer>();
        case RendererKind::Null: break;
    }
    return std::make_unique<NullRenderer>();
}

}  // namespace engine
