#include "engine/render/gles2/GLStateCache.h"

namespace engine {

void GLStateCache::invalidate() { valid_ = false; }

void GLStateCache::useProgram(GLuint program) {
    if (valid_ && program == program_) return;
    if (!valid_) {
        // First use after invalidation: put everything in a known state.
        valid_ = true;
        texture_ = 0;
        glBindTexture(GL_TEXTURE_2D, 0);
        blendEnabled_ = true;
        glEnable(GL_BLEND);
        blend_ = BlendFunc::premultiplied();
        glBlendFunc(blend_.src, blend_.dst);
        for (int i = 0; i < 3; ++i) {
            attribs_[i] = false;
            glDisableVertexAttribArray(GLuint(i));
        }
    }
    program_ = program;
    glUseProgram(program);
}

void GLStateCache::bindTexture2D(GLuint texture) {
    if (texture == texture_) return;
    texture_ = texture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::forgetTexture(GLuint texture) {
    if (texture == texture_) texture_ = 0;
}

void GLStateCache::blendFunc(const BlendFunc& blend) {
    bool enable = !(blend.src == gl::kOne && blend.dst == gl::kZero);
    if (enable != blendEnabled_) {
        blendEnabled_ = enable;
        if (enable) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
    }
    if (enable && blend != blend_) {
        blend_ = blend;
        glBlendFunc(blend.src, blend.dst);
    }
}

void GLStateCache::enableVertexAttribs(bool position, bool color, bool texCoord) {
    bool want[3] = {position, color, texCoord};
    for (int i = 0; i < 3; ++i) {
        if (want[i] == attribs_[i]) continue;
        attribs_[i] = want[i];
        if (want[i]) glEnableVertexAttribArray(GLuint(i));
        else glDisableVertexAttribArray(GLuint(i));
    }
}

}  // namespace engine
