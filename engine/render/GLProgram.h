#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

/// A shader program: its vertex and fragment sources and, once a GLES2
/// backend has compiled it, the GL program name in that backend's context.
/// The sources use the engine's fixed attributes (a_position = 0,
/// a_color = 1, a_texCoord = 2) and built-in uniforms (u_MVPMatrix,
/// u_texture, u_colorScale). Reference counted; main thread.
class GLProgram : public Ref {
public:
    /// Attribute slots every engine program binds.
    enum Attribute { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };

    static GLProgram* create(const std::string& key, const std::string& vertexSource,
                             const std::string& fragmentSource);
    ~GLProgram() override;

    const std::string& getKey() const { return key_; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

    /// The GL program name, 0 until a GLES2 backend compiled it (always 0 on
    /// the null backend).
    unsigned int getProgram() const { return name_; }

    // --- backend bookkeeping (the GLES2 backend only)
    unsigned long getBackendContext() const { return context_; }
    void setBackendHandle(unsigned long context, unsigned int name, int mvpLocation,
                          int textureLocation, int colorScaleLocation);
    int getMvpLocation() const { return mvpLocation_; }
    int getTextureLocation() const { return textureLocation_; }
    int getColorScaleLocation() const { return colorScaleLocation_; }
    /// Set when compiling failed in `context`: not retried there.
    bool isBroken() const { return broken_; }
    void setBroken(bool broken) { broken_ = broken; }

private:
    GLProgram() = default;
    std::string key_;
    std::string vertexSource_;
    std::string fragmentSource_;
    unsigned long context_ = 0;
    unsigned int name_ = 0;
    int mvpLocation_ = -1;
    int textureLocation_ = -1;
    int colorScaleLocation_ = -1;
    bool broken_ = false;
};

}  // namespace engine
