/*
 * Registers the engine's built-in shader programs and hands them out by key. The constructor adds
 * two programs, each made from a pair of the GLSL sources above it; both vertex shaders scale the
 * vertex colour by u_colorScale, and the attribute and uniform names must match those the renderer
 * looks up. After that, lookups and later additions go through one map that holds a reference to
 * each program.
 */
#include "engine/render/ShaderCache.h"

#include "engine/render/GLProgram.h"

namespace engine {

namespace {

const char* const kPositionTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
uniform vec4 u_colorScale;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color * u_colorScale;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionTextureColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kPositionColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
uniform vec4 u_colorScale;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color * u_colorScale;
}
)";

const char* const kPositionColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

}  // namespace

ShaderCache* ShaderCache::getInstance() {
    // Allocated once and never deleted, so objects destroyed at exit can still use it.
    static ShaderCache* instance = new ShaderCache();
    return instance;
}

ShaderCache::ShaderCache() {
    addProgram(GLProgram::create(kShaderPositionTextureColor, kPositionTextureColorVertex,
                                 kPositionTextureColorFragment),
               kShaderPositionTextureColor);
    addProgram(GLProgram::create(kShaderPositionColor, kPositionColorVertex, kPositionColorFragment),
               kShaderPositionColor);
}

GLProgram* ShaderCache::programForKey(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // A key not seen before gets a null slot here, so a first store and a replacement take the
    // same path.
    GLProgram*& slot = programs_[key];
    assignRetained(slot, program);
}

}  // namespace engine
