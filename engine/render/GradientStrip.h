#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/OcclusionCull.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// Paints a large picture that is one colour along each row (a vertical
/// gradient, such as the sky) with vertex colours instead of texture reads.
/// A linear filter between texel rows is linear in the screen's y, so a
/// strip with a row of vertices at each texel row's centre, coloured as that
/// row, gives the same colours (to a level of rounding) without a texture
/// gather per pixel, which is most of the cost of filling on a CPU
/// rasteriser. Drawn with the program under `kShaderPositionColor`.
///
/// It takes what `OcclusionCull::judge` found to be an opaque layer (a large
/// opaque axis-aligned quad in the view), in white, of a linearly filtered
/// texture that does not wrap along y. Main thread.
class GradientStrip {
public:
    /// The strip that paints `command` (judged as `facts`), or nullptr when
    /// it is not such a picture. The command and its arrays stay valid until
    /// the next call.
    const DrawCommand* strip(const DrawCommand& command, const CommandOpacity& facts);

private:
    std::vector<uint32_t> rows_;
    std::vector<Vec2> positions_;
    std::vector<Color4B> colours_;
    DrawCommand strip_;
};

}  // namespace engine
