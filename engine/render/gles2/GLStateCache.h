#pragma once

#include <GLES2/gl2.h>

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
    /// Forgets a deleted texture so a new one of the same name is bound again.
    void forgetTexture(GLuint texture);

private:
    GLuint program_ = 0;
    GLuint texture_ = 0;
    BlendFunc blend_;
    bool blendEnabled_ = false;
    bool valid_ = false;
    bool attribs_[3] = {false, false, false};
};

}  // namespace engine
