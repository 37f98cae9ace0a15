/*
 * Keeps a copy of the GL state on the CPU and calls GL only where a requested value differs from
 * that copy. Nothing is read back from GL, so the copy holds only while changes to this state pass
 * through here or are followed by invalidate. After an invalidate, useProgram has to run before
 * the texture, blend and attribute-enable methods, because it is what brings GL and the copy back
 * into step. Attribute pointers and uniforms are not part of that reset; they are sent again on
 * their next use.
 */
#include "engine/render/gles2/GLStateCache.h"

#include <cstring>

namespace engine {

void GLStateCache::invalidate() {
    valid_ = false;
    for (AttribPointer& p : pointers_) p.set = false;
    // A program rebuilt under the same name starts with fresh uniforms.
    uniforms_.clear();
}

void GLStateCache::vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                       GLsizei stride, const void* pointer) {
    AttribPointer& p = pointers_[index];
    // Compares the address only, never the data behind it. The index must be 0 to 2, the size of
    // pointers_.
    if (p.set && p.size == size && p.type == type && p.normalized == normalized && p.stride == stride &&
        p.pointer == pointer)
        return;
    p = AttribPointer{size, type, normalized, stride, pointer, true};
    glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void GLStateCache::programUniforms(GLuint program, GLint mvpLocation, const float mvp[16],
                                   GLint colorScaleLocation, float colorScale, GLint textureLocation) {
    auto found = uniforms_.find(program);
    if (found != uniforms_.end()) {
        Uniforms& u = found->second;
        if (u.colorScale != colorScale) {
            u.colorScale = colorScale;
            glUniform4f(colorScaleLocation, colorScale, colorScale, colorScale, colorScale);
        }
        // A bytewise compare: 0.0 and -0.0 count as different, which costs one extra upload and
        // nothing else.
        if (std::memcmp(u.mvp, mvp, sizeof u.mvp) != 0) {
            std::memcpy(u.mvp, mvp, sizeof u.mvp);
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp);
        }
        return;
    }
    // Nothing is known about this program yet, so all three uniforms are sent. glUniform calls
    // write to the program in use, so useProgram must already have selected this one.
    Uniforms& u = uniforms_[program];
    std::memcpy(u.mvp, mvp, sizeof u.mvp);
    u.colorScale = colorScale;
    glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp);
    // Premultiplied colours fade by scaling every channel.
    glUniform4f(colorScaleLocation, colorScale, colorScale, colorScale, colorScale);
    glUniform1i(textureLocation, 0);
}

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
    // GL itself falls back to texture 0 when the bound texture is deleted, and the copy follows.
    if (texture == texture_) texture_ = 0;
}

void GLStateCache::blendFunc(const BlendFunc& blend) {
    bool enable = !(blend.src == gl::kOne && blend.dst == gl::kZero);
    if (enable != blendEnabled_) {
        blendEnabled_ = enable;
        if (enable) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
    }
    // While blending is off, blend_ keeps the last function GL was given. Going from premultiplied
    // to (one, zero) and back therefore costs a disable and an enable, but no glBlendFunc.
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
