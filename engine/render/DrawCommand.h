#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgram;
class Texture2D;

/// One draw call: vertex arrays drawn with a program, a texture and a blend
/// function, in the space of a node whose node-to-world transform is given.
///
/// The arrays are read during `Renderer::draw` only; the caller keeps them.
/// Attribute 0 is the position (2 floats, points), 1 the colour (4 bytes,
/// normalised) and 2 the texture coordinate (2 floats). With `stride` 0 each
/// array is tightly packed; interleaved arrays (`Vertex`) give its size.
/// `first`/`count` pick the vertices drawn; with `indices` set, `count`
/// indices are drawn instead (starting at `first` in the index array).
struct DrawCommand {
    /// nullptr: the program under "ShaderPositionTextureColor".
    GLProgram* program = nullptr;
    /// nullptr: a plain white texture (untextured colour).
    Texture2D* texture = nullptr;
    BlendFunc blend = BlendFunc::premultiplied();
    Primitive primitive = Primitive::TriangleStrip;
    const Vec2* positions = nullptr;
    const Color4B* colors = nullptr;
    const Tex2F* texCoords = nullptr;
    int stride = 0;
    int first = 0;
    int count = 0;
    const uint16_t* indices = nullptr;
    /// Optional, with `indices`: the drawn indices are known to address
    /// exactly the vertices 0 .. indexedVertices - 1 (the lowest 0, the
    /// highest indexedVertices - 1), which spares the renderer from
    /// searching them for their range. 0: the renderer searches.
    int indexedVertices = 0;
    /// Node-to-world transform; the backend sends projection × this as the
    /// built-in MVP uniform.
    AffineTransform transform;
    /// Optional: a world rectangle the vertices are known to lie in, which
    /// spares the renderer from measuring them (a box that is too large only
    /// joins fewer commands). A command with bounds is taken as not clear.
    const Rect* worldBounds = nullptr;
    /// Every fragment is opaque and the blend replaces what lies below with
    /// it, so the backend may draw with blending off (the same pixels, less
    /// work). Set by the renderer on the batches it hands out.
    bool opaque = false;
    /// Every texel lands on exactly one pixel, so nearest filtering samples
    /// the same colours as linear; the backend may use it. Set by the
    /// renderer on the batches it hands out.
    bool exactTexels = false;

    /// A command over an interleaved array of `Vertex`.
    static DrawCommand fromVertices(const Vertex* vertices, int count, Primitive primitive,
                                    const AffineTransform& transform) {
        DrawCommand c;
        c.positions = &vertices->position;
        c.colors = &vertices->color;
        c.texCoords = &vertices->texCoord;
        c.stride = static_cast<int>(sizeof(Vertex));
        c.count = count;
        c.primitive = primitive;
        c.transform = transform;
        return c;
    }
};

}  // namespace engine
