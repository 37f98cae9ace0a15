/*
 * Holds a program's sources and the handles a backend stores on it; nothing is compiled here.
 */
#include "engine/render/GLProgram.h"

namespace engine {

GLProgram* GLProgram::create(const std::string& key, const std::string& vertexSource,
                             const std::string& fragmentSource) {
    GLProgram* p = new GLProgram();
    p->key_ = key;
    p->vertexSource_ = vertexSource;
    p->fragmentSource_ = fragmentSource;
    p->autorelease();
    return p;
}

GLProgram::~GLProgram() = default;

void GLProgram::setBackendHandle(unsigned long context, unsigned int name, int mvpLocation,
                                 int textureLocation, int colorScaleLocation) {
    context_ = context;
    name_ = name;
    mvpLocation_ = mvpLocation;
    textureLocation_ = textureLocation;
    colorScaleLocation_ = colorScaleLocation;
    // Also clears a failure noted earlier, so `setBroken(true)` must come after this call to last.
    broken_ = false;
}

}  // namespace engine
