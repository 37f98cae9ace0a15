#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

/// The frames of a sprite atlas property list ("items.plist"), in pixels of
/// the atlas picture, without touching any picture. Knows the frame formats
/// 0 to 3 (keys "frame"/"offset"/"rotated"/"sourceSize"/"sourceColorRect",
/// their "texture…"/"sprite…" spellings, and the old x/y/width/height form).
/// Frames with missing or unusable values are skipped and counted.
struct AtlasReader {
    struct Frame {
        std::string name;
        Rect rect;       ///< in the picture, y from the top (upright size)
        bool rotated = false;
        Vec2 offset;     ///< trimmed centre minus untrimmed centre, y up
        Size sourceSize; ///< the untrimmed picture
    };

    std::vector<Frame> frames;
    /// The picture the atlas names in its metadata (may be empty).
    std::string textureFileName;
    int skippedFrames = 0;

    /// False (and a reason in `error`) when the data is not a property list
    /// with a "frames" dictionary.
    bool read(const char* data, size_t size, std::string* error = nullptr);
};

}  // namespace engine
