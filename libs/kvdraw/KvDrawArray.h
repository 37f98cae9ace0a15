#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class GLProgram;
class Texture2D;
}  // namespace engine

/// Vertex storage of a line: three parallel arrays, index for index, in the
/// order the vertices are drawn. The arrays only grow; callers keep a count
/// of what they draw. Main thread only.
class KvDrawArray {
public:
    /// Appends one vertex (design points), texture coordinate and colour.
    void append(const engine::Vec2& vertex, const engine::Tex2F& texCoord,
                const engine::Color4B& color);
    size_t size() const { return vertices_.size(); }
    /// Room for `count` vertices in each array, in one allocation each
    /// instead of one per doubling.
    void reserve(size_t count) {
        vertices_.reserve(count);
        texCoords_.reserve(count);
        colors_.reserve(count);
    }

    std::vector<engine::Vec2>& getVertices() { return vertices_; }
    std::vector<engine::Tex2F>& getTexCoords() { return texCoords_; }
    std::vector<engine::Color4B>& getColors() { return colors_; }
    const std::vector<engine::Vec2>& getVertices() const { return vertices_; }
    const std::vector<engine::Tex2F>& getTexCoords() const { return texCoords_; }
    const std::vector<engine::Color4B>& getColors() const { return colors_; }

    /// Draws the first itemCount × verticesPerItem vertices as `mode` with the
    /// program and texture, through the renderer of the drawing being drawn
    /// (`KvRenderContext`). Without a texture, or outside a drawing's draw,
    /// nothing is drawn.
    void draw(engine::Primitive mode, int itemCount, int verticesPerItem,
              engine::GLProgram* program, engine::Texture2D* texture) const;

private:
    std::vector<engine::Vec2> vertices_;
    std::vector<engine::Tex2F> texCoords_;
    std::vector<engine::Color4B> colors_;
};
