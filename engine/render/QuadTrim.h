#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgram;

/// Cuts picture quads down to the part of their picture that adds anything
/// under their blend, so the pixels around a soft particle's disc are never
/// filled: each quad becomes the octagon around its picture's visible texels
/// (`OpacityMap::visibleHull`). Clear texels add nothing under premultiplied,
/// straight or additive blending; under the additive blend that weighs by
/// source alpha, faint ones add nothing either (the fainter the quad's own
/// colour, the more of them). The frame looks the same.
///
/// It takes indexed quads as particle systems draw them: two triangles over
/// the corners bottom-left, bottom-right, top-left, top-right, each corner
/// of one colour, the texture mapped along the quad's sides (any rotation or
/// shear), drawn with the default program. A quad it cannot judge is kept
/// as it is. Main thread.
class QuadTrim {
public:
    /// The command cut down, or nullptr when it is not of the kind above or
    /// no quad of it gets smaller; quads wholly outside `view` (the world
    /// rectangle of the target) are left out. The command and its arrays
    /// stay valid until the next call.
    const DrawCommand* trim(const DrawCommand& command, const GLProgram* program, const GLProgram* defaultProgram,
                            const Rect& view);

private:
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    DrawCommand trimmed_;
};

}  // namespace engine
