/*
 * Draws the engine's commands with OpenGL ES 2.0. Each draw first makes sure that its program and
 * texture exist in this renderer's context, building or uploading them if needed, and then sets GL
 * state through state_, which has to be told when that state changes behind its back. Programs and
 * textures record the id of the context they were prepared for, so a name from another context is
 * not mistaken for one of this renderer's. Names of destroyed textures wait in a shared list until
 * a renderer cleans up with its context current. Textures drawn into get a framebuffer, kept by
 * texture name.
 */
#include "engine/render/gles2/GLES2Renderer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles2/UploadAhead.h"

namespace engine {

namespace {

// Ids start at 1, so the 0 of a texture that was never uploaded matches no renderer.
unsigned long nextContextId = 1;

// Never destroyed: a renderer held by another static object (a benchmark's
// game) may outlive any static set and still look itself up at exit.
std::set<unsigned long>& liveContexts() {
    static auto* live = new std::set<unsigned long>();
    return *live;
}

// Returns 0 after logging a failure; GL never uses 0 for a shader, so the caller can test the
// result directly.
GLuint compileShader(GLenum type, const std::string& source, const std::string& key) {
    GLuint shader = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        logError("GLES2Renderer: shader of %s does not compile: %s", key.c_str(), info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The GL context must be current already, since the white texture is uploaded here.
GLES2Renderer::GLES2Renderer() : context_(nextContextId++) {
    // While the id is listed, other renderers leave this one's pending names alone; names under an
    // unlisted id are thrown away.
    liveContexts().insert(context_);
    // Untextured draws sample one white pixel, so one program serves all.
    std::vector<uint8_t> white(4, 255);
    white_ = Texture2D::createWithPixels(white, 1, 1);
    // createWithPixels returns an autoreleased texture, so the renderer needs its own reference to
    // keep it.
    white_->retain();
    // In GL now, before a helper's uploads (UploadAhead) hold the share
    // group's texture lock for long.
    prepareTexture(white_);
}

GLES2Renderer::~GLES2Renderer() {
    if (!abandoned_) {
        // Pending names go first and leave ownTextures_ and framebuffers_, so the loops below do
        // not delete them a second time.
        deletePendingTextures();
        for (auto& fb : framebuffers_) glDeleteFramebuffers(1, &fb.second);
        for (GLuint name : ownTextures_) glDeleteTextures(1, &name);
    }
    // Erased before white_ is released: if that destroys the texture, it posts a name deleted
    // above, and with the id gone the next cleanup by any renderer drops the entry without a GL
    // call.
    liveContexts().erase(context_);
    white_->release();
}

void GLES2Renderer::abandonContext() {
    // The names died with the context; deleting them now would hit whatever
    // context is current, maybe the new one that reuses the same names.
    abandoned_ = true;
    nearestNow_.clear();
    framebuffers_.clear();
    ownTextures_.clear();
    fromFiles_.clear();
    // Textures that outlive the context still carry its id. With the id unlisted, names they post
    // later are dropped by another renderer's cleanup, just as those already waiting are dropped
    // below.
    liveContexts().erase(context_);
    auto& pending = Texture2D::pendingDeletes();
    pending.erase(
        std::remove_if(pending.begin(), pending.end(),
                       [&](const Texture2D::PendingDelete& p) { return p.context == context_; }),
        pending.end());
}

void GLES2Renderer::deletePendingTextures() {
    auto& pending = Texture2D::pendingDeletes();
    auto& live = liveContexts();
    // Names of this context are deleted, and names of a context no longer listed are just dropped.
    // Those of another live renderer stay in the list for its own cleanup.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const Texture2D::PendingDelete& p) {
                                     if (p.context == context_) {
                                         // The framebuffer goes with its texture; otherwise a new
                                         // texture given the same name would find a framebuffer
                                         // made for the old one.
                                         auto fb = framebuffers_.find(p.name);
                                         if (fb != framebuffers_.end()) {
                                             glDeleteFramebuffers(1, &fb->second);
                                             framebuffers_.erase(fb);
                                         }
                                         glDeleteTextures(1, &p.name);
                                         // GL may hand out the same number again, and state_ must
                                         // not take the new texture for the one it bound before.
                                         state_.forgetTexture(p.name);
                                         ownTextures_.erase(p.name);
                                         // The entry holds a plain pointer to a texture that is
                                         // now destroyed, so it must go before
                                         // releaseTexturesIdleFor follows it.
                                         fromFiles_.erase(p.name);
                                         return true;
                                     }
                                     // Names of a context that is gone went with it.
                                     return live.count(p.context) == 0;
                                 }),
                  pending.end());
}

size_t GLES2Renderer::releaseTexturesIdleFor(unsigned long frames) {
    // Textures destroyed since the last frame leave the list first.
    deletePendingTextures();
    size_t released = 0;
    for (auto it = fromFiles_.begin(); it != fromFiles_.end();) {
        // With frame_ at 100 and frames at 30, a texture last used in frame 71 stays (29 < 30) and
        // one last used in frame 70 is released.
        if (frame_ - it->second.frame < frames) {
            ++it;
            continue;
        }
        GLuint name = it->first;
        glDeleteTextures(1, &name);
        state_.forgetTexture(name);
        ownTextures_.erase(name);
        // Name 0: the next draw uploads it again, read from its file.
        it->second.texture->setBackendHandle(context_, 0);
        it = fromFiles_.erase(it);
        ++released;
    }
    return released;
}

void GLES2Renderer::onBeginFrame() {
    ++frame_;
    // Other code may have used the context since the last frame, so remembered state no longer
    // counts.
    state_.invalidate();
    deletePendingTextures();
    // The surface may be a framebuffer other than 0, so the one bound now is noted as the place to
    // return to after render targets.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameFramebuffer_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // Vertices and indices come from client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // With a buffer bound, GL would read the pointers given at each draw as offsets into it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glViewport(GLint(viewport_.origin.x), GLint(viewport_.origin.y), GLsizei(viewport_.size.width),
               GLsizei(viewport_.size.height));
    // The clear comes with the first flush (onClear), unless it is hidden.
}

void GLES2Renderer::onEndFrame() { glFlush(); }

bool GLES2Renderer::prepareProgram(GLProgram* program) {
    if (program->getBackendContext() == context_ && program->getProgram() != 0) return true;
    // A program that failed in this context is not built again, which would log the same error at
    // every draw.
    if (program->getBackendContext() == context_ && program->isBroken()) return false;
    const std::string& key = program->getKey();
    GLuint vs = compileShader(GL_VERTEX_SHADER, program->getVertexSource(), key);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, program->getFragmentSource(), key);
    GLuint name = 0;
    if (vs && fs) {
        name = glCreateProgram();
        glAttachShader(name, vs);
        glAttachShader(name, fs);
        // Locations take effect only if bound before linking. Fixing them lets onDraw set up its
        // arrays the same way for every program; a name the shader lacks, such as a_texCoord in
        // the colour-only program, is allowed.
        glBindAttribLocation(name, GLProgram::kAttribPosition, "a_position");
        glBindAttribLocation(name, GLProgram::kAttribColor, "a_color");
        glBindAttribLocation(name, GLProgram::kAttribTexCoord, "a_texCoord");
        glLinkProgram(name);
        GLint ok = 0;
        glGetProgramiv(name, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[512] = {0};
            glGetProgramInfoLog(name, sizeof info - 1, nullptr, info);
            logError("GLES2Renderer: program %s does not link: %s", key.c_str(), info);
            glDeleteProgram(name);
            name = 0;
        }
    }
    // A shader still attached to a program is only marked here, and GL frees it together with the
    // program.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!name) {
        program->setBackendHandle(context_, 0, -1, -1, -1);
        program->setBroken(true);
        return false;
    }
    // A uniform the program does not have gives location -1, as u_texture does in the colour-only
    // program.
    program->setBackendHandle(context_, name, glGetUniformLocation(name, "u_MVPMatrix"),
                              glGetUniformLocation(name, "u_texture"),
                              glGetUniformLocation(name, "u_colorScale"));
    return true;
}

// Brings the GL copy up to date, leaves the texture bound and returns its name. Callers rely on
// the binding: sampleNearest changes the parameters of whatever is bound.
GLuint GLES2Renderer::prepareTexture(Texture2D* texture) {
    // Fresh means this context has no name for the texture: it was never used, was last used by
    // another renderer, or was released after lying idle.
    bool fresh = texture->getBackendContext() != context_ || texture->getName() == 0;
    GLuint name = fresh ? 0 : texture->getName();
    // A picture of the first frames may be in GL already, filled from its
    // file on a helper thread.
    bool uploadedAhead = false;
    if (fresh) {
        if (!texture->getSourceFile().empty())
            name = UploadAhead::take(texture->getSourceFile(), texture->getPixelsWide(), texture->getPixelsHigh());
        uploadedAhead = name != 0;
        if (!uploadedAhead) glGenTextures(1, &name);
        // Owned from here on even when a helper thread made the name, so the destructor deletes
        // it.
        ownTextures_.insert(name);
        texture->setBackendHandle(context_, name);
    }
    state_.bindTexture2D(name);
    // A texture whose decoded pixels were let go decodes its file again.
    if (fresh && !uploadedAhead && texture->getPixels().empty()) texture->reloadPixels();
    int rowsBegin = 0, rowsEnd = 0;
    if (uploadedAhead) {
        // GL was filled from the same file, so any decoded copy in memory is no longer needed.
        texture->dropPixels();
    } else if (!fresh && texture->getDirtyRows(rowsBegin, rowsEnd) && !texture->getPixels().empty()) {
        // Only some rows changed (a text page took a label): send those.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Full rows are sent because ES 2.0 cannot skip the rest of a row in the source. For rows
        // [3, 6) of a texture 100 pixels wide, the data starts at byte 3 * 100 * 4 = 1200 and
        // covers 3 rows.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowsBegin, texture->getPixelsWide(), rowsEnd - rowsBegin, GL_RGBA,
                        GL_UNSIGNED_BYTE,
                        texture->getPixels().data() + size_t(rowsBegin) * size_t(texture->getPixelsWide()) * 4);
    } else if (fresh || texture->isPixelsDirty()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // With no pixels, as when the file could not be decoded again, the null pointer makes GL
        // reserve the storage without filling it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->getPixels().empty() ? nullptr : texture->getPixels().data());
        // GL holds the picture now; one read from its file brings the pixels
        // back should a new context need them. Pictures made in memory keep
        // theirs (dropPixels refuses them).
        texture->dropPixels();
    }
    // Stamped at each use, also when nothing is uploaded; releaseTexturesIdleFor counts the idle
    // frames from this number.
    if (!texture->getSourceFile().empty()) fromFiles_[name] = {texture, frame_};
    if (fresh || texture->isParamsDirty()) {
        // The texture's own filters are written below, so a nearest override no longer holds, nor
        // does one left by an earlier texture with the same name.
        nearestNow_.erase(name);
        const TexParams& p = texture->getTexParameters();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(p.minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(p.magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(p.wrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(p.wrapT));
    }
    texture->clearDirty();
    return name;
}

void GLES2Renderer::sampleNearest(GLuint name, const Texture2D& texture, bool nearest) {
    // Each texel on one pixel: nearest reads one texel where linear reads
    // four and weighs them, for the same colour.
    const TexParams& p = texture.getTexParameters();
    // Only a linear filter gives something to override; a texture set to nearest itself stays out
    // of nearestNow_.
    nearest = nearest && (p.minFilter == gl::kLinear || p.magFilter == gl::kLinear);
    // nearestNow_ records which textures GL has under the override, so calls are made only when
    // the wish changes, and turning it off restores the texture's own filters.
    if (nearest == (nearestNow_.count(name) != 0)) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GLint(p.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GLint(p.magFilter));
    if (nearest) nearestNow_.insert(name);
    else nearestNow_.erase(name);
}

void GLES2Renderer::onDraw(const DrawCommand& cmd) {
    GLProgram* program = cmd.program ? cmd.program
                                     : ShaderCache::getInstance()->programForKey(kShaderPositionTextureColor);
    // Without a usable program the command is skipped, and the rest of the frame still draws.
    if (!program || !prepareProgram(program)) return;
    state_.useProgram(program->getProgram());

    float mvp[16];
    computeMvp(cmd.transform, mvp);
    state_.programUniforms(program->getProgram(), program->getMvpLocation(), mvp,
                           program->getColorScaleLocation(), globalAlpha_, program->getTextureLocation());

    // The shader multiplies by the sampled texel, so white leaves the vertex colour as it is.
    Texture2D* texture = cmd.texture ? cmd.texture : white_;
    sampleNearest(prepareTexture(texture), *texture, cmd.exactTexels);
    // Opaque fragments replace what lies below: llvmpipe (and many GPUs)
    // fill far faster without blending, with the same pixels.
    state_.blendFunc(cmd.opaque ? BlendFunc::disabled() : cmd.blend);

    // Arrays the command lacks are switched off, so GL uses the constant values set below instead:
    // white for the colour and (0, 0) for the texture coordinate.
    state_.enableVertexAttribs(true, cmd.colors != nullptr, cmd.texCoords != nullptr);
    state_.vertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, cmd.stride, cmd.positions);
    // Colours are four bytes, normalised by GL_TRUE, so 255 reaches the shader as 1.0.
    if (cmd.colors)
        state_.vertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, cmd.stride,
                                   cmd.colors);
    else
        glVertexAttrib4f(GLProgram::kAttribColor, 1.f, 1.f, 1.f, 1.f);
    if (cmd.texCoords)
        state_.vertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, cmd.stride,
                                   cmd.texCoords);
    else
        glVertexAttrib4f(GLProgram::kAttribTexCoord, 0.f, 0.f, 0.f, 1.f);

    GLenum mode = static_cast<GLenum>(cmd.primitive);
    if (cmd.indices) {
        // The pointer moves by whole elements, so first counts indices here and vertices in the
        // other branch.
        glDrawElements(mode, cmd.count, GL_UNSIGNED_SHORT, cmd.indices + cmd.first);
    } else {
        glDrawArrays(mode, cmd.first, cmd.count);
    }
}

void GLES2Renderer::onClear(const Color4F& c) {
    glClearColor(c.r, c.g, c.b, c.a);
    // glClear keeps to the scissor rectangle, so with one enabled only that part is filled.
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLES2Renderer::onScissor(bool enabled, const Rect& px) {
    if (!enabled) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Adding 0.5 before the cast rounds instead of cutting off: 10.4 gives 10 and 10.6 gives 11.
    glScissor(GLint(px.origin.x + 0.5f), GLint(px.origin.y + 0.5f), GLsizei(px.size.width + 0.5f),
              GLsizei(px.size.height + 0.5f));
}

bool GLES2Renderer::onPushRenderTarget(Texture2D* target) {
    // Outside a frame the framebuffer to return to is whatever is bound now.
    GLint current = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
    // If one of this renderer's framebuffers is bound, the target is pushed inside another one,
    // and frameFramebuffer_ must go on naming the outer surface.
    bool ours = false;
    for (const auto& fb : framebuffers_) ours = ours || GLint(fb.second) == current;
    if (!ours) {
        frameFramebuffer_ = current;
        // Outside a frame no onBeginFrame has cleared the remembered state, so it is done here
        // before the texture is bound.
        state_.invalidate();
    }
    GLuint name = prepareTexture(target);
    if (framebuffers_.count(name)) return true;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    // Bound only to attach the texture and check the result; onRenderTargetChanged binds it for
    // drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frameFramebuffer_));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("GLES2Renderer: render target %dx%d is incomplete (0x%x)", target->getPixelsWide(),
            target->getPixelsHigh(), status);
        glDeleteFramebuffers(1, &fbo);
        return false;
    }
    // Stored only when complete, so a later push that finds the name can return at once.
    framebuffers_[name] = fbo;
    return true;
}

void GLES2Renderer::onRenderTargetChanged(Texture2D* target) {
    // A null target, or one without a framebuffer, leads back to the surface noted at the start of
    // the frame or at an outer push.
    GLuint fbo = GLuint(frameFramebuffer_);
    if (target) {
        auto it = framebuffers_.find(target->getName());
        if (it != framebuffers_.end()) fbo = it->second;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The viewport is not part of a framebuffer in GL, so it is set again after each switch.
    glViewport(GLint(viewport_.origin.x), GLint(viewport_.origin.y), GLsizei(viewport_.size.width),
               GLsizei(viewport_.size.height));
}

// x and y count from the bottom left, as in GL, while the rows in out run from the top. An empty
// size returns false and leaves out as it was.
bool GLES2Renderer::readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) {
    // Draws still waiting must reach GL first, or they would be absent from the result.
    flush();
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.resize(bottomUp.size());
    size_t rowBytes = size_t(width) * 4;
    // GL delivers the bottom row first, so the rows are turned over: with height 3, row 0 of out
    // comes from row 2.
    for (int row = 0; row < height; ++row)
        std::memcpy(out.data() + size_t(row) * rowBytes,
                    bottomUp.data() + size_t(height - 1 - row) * rowBytes, rowBytes);
    return true;
}

}  // namespace engine
