#pragma once

#include <GLES2/gl2.h>

#include <unordered_map>

#include "engine/render/RenderTypes.h"

namespace engine {

/// Remembers the GL state the engine sets (program, bound 2D texture, blend
/// function, enabled vertex attributes) so repeated draws skip redundant GL
/// calls. One per GLES2 renderer, i.e. per context; `invalidate` forgets
/// everything when others may have touched GL.
class GLStateCache {
public:
    void invalidate();
    void useProgram(GLuint program);
    void bindTexture2D(GLuint texture);
    /// (GL_ONE, GL_ZERO) turns blending off.
    void blendFunc(const BlendFunc& blend);
    void enableVertexAttribs(bool position, bool color, bool texCoord);
    /// glVertexAttribPointer unless the attribute already points there.
    void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                             const void* pointer);
    /// Sets the built-in uniforms of `program` unless they already hold these
    /// values (uniforms stay with their program).
    void programUniforms(GLuint program, GLint mvpLocation, const float mvp[16], GLint colorScaleLocation,
                         float colorScale, GLint textureLocation);
    /// Forgets a deleted texture so a new one of the same name is bound again.
    void forgetTexture(GLuint texture);

private:
    GLuint program_ = 0;
    GLuint texture_ = 0;
    BlendFunc blend_;
    bool blendEnabled_ = false;
    bool valid_ = false;
    bool attribs_[3] = {false, false, false};
    struct AttribPointer {
        GLint size = 0;
        GLenum type = 0;
        GLboolean normalized = GL_FALSE;
        GLsizei stride = 0;
        const void* pointer = nullptr;
        bool set = false;
    };
    AttribPointer pointers_[3];
    struct Uniforms {
        float mvp[16];
        float colorScale;
    };
    std::unordered_map<GLuint, Uniforms> uniforms_;
};

}  // namespace engine
