#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

/// Makes a renderer of the given kind: the one place that names a concrete
/// backend. A GLES2 renderer draws on the GL context current when it is made
/// (and must be used and destroyed with that context current).
std::unique_ptr<Renderer> createRenderer(RendererKind kind);

}  // namespace engine
