/*
 * Collects vertices in three parallel arrays and hands them to the renderer as one draw command.
 * The command points straight into the arrays, while the renderer and transform come from the
 * current render context.
 */
#include "libs/kvdraw/KvDrawArray.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "libs/kvdraw/KvRenderContext.h"

// The three pushes keep the arrays equally long; draw bounds its count by vertices_ alone and
// relies on that.
void KvDrawArray::append(const engine::Vec2& vertex, const engine::Tex2F& texCoord,
                         const engine::Color4B& color) {
    vertices_.push_back(vertex);
    texCoords_.push_back(texCoord);
    colors_.push_back(color);
}

void KvDrawArray::draw(engine::Primitive mode, int itemCount, int verticesPerItem,
                       engine::GLProgram* program, engine::Texture2D* texture) const {
    const KvRenderContext* context = KvRenderContext::current();
    if (!context || !texture || itemCount <= 0 || verticesPerItem <= 0) return;
    // Never read past the arrays, whatever count the caller asks for.
    const long wanted = static_cast<long>(itemCount) * verticesPerItem;
    // With 10 items of 6 vertices but 48 stored, 48 are drawn.
    const int count = static_cast<int>(std::min<long>(wanted, static_cast<long>(vertices_.size())));
    if (count <= 0) return;

    engine::DrawCommand command;
    command.program = program;
    command.texture = texture;
    command.primitive = mode;
    command.positions = vertices_.data();
    command.colors = colors_.data();
    command.texCoords = texCoords_.data();
    command.first = 0;
    command.count = count;
    command.transform = context->getTransform();
    context->getRenderer().draw(command);
}
