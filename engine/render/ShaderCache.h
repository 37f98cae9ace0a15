#pragma once

#include <map>
#include <string>

namespace engine {

class GLProgram;

/// Key of the position/texture/colour program every engine node draws with.
constexpr const char* kShaderPositionTextureColor = "ShaderPositionTextureColor";
/// Vertex colours only, no texture read (see `GradientStrip`).
constexpr const char* kShaderPositionColor = "ShaderPositionColor";

/// The engine's shader programs by key. Holds "ShaderPositionTextureColor"
/// from the start; GL compiling happens in the backend on first use, so the
/// cache works without a GL context. A process-wide singleton; main thread.
class ShaderCache {
public:
    static ShaderCache* getInstance();

    /// The program under `key` (not retained for the caller), or nullptr.
    GLProgram* programForKey(const std::string& key) const;
    /// Stores `program` under `key`, retained; replaces (and releases) an old one.
    void addProgram(GLProgram* program, const std::string& key);

private:
    ShaderCache();
    std::map<std::string, GLProgram*> programs_;
};

}  // namespace engine
