#pragma once

#include <map>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

/// The size, in design points, that the game's layout gives each picture and
/// atlas frame, by resource name ("ball.png"). A sprite made from a named
/// picture or frame takes this as its content size whether or not the
/// picture loads, so a missing or damaged picture gives a node that draws
/// nothing but keeps its place and size, and whatever is sized from a sprite
/// (a physics body, a layout) never depends on the pixels of a file.
/// A process-wide singleton; main thread.
class DesignSizes {
public:
    static DesignSizes* getInstance();

    void set(const std::string& name, const Size& size) { sizes_[name] = size; }
    /// The design size of `name`, or nullptr when none was given.
    const Size* find(const std::string& name) const;
    void clear() { sizes_.clear(); }

private:
    DesignSizes() = default;
    std::map<std::string, Size> sizes_;
};

}  // namespace engine
