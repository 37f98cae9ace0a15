#pragma once

#include <string>

namespace skykick::assetgen {

class FontLibrary;

/// Writes the items atlas: "items.png" with every frame of kAtlasFrames drawn
/// into it, and "items.plist", the XML property list (format 2) that names
/// each frame's rectangle in pixels of that set.
class AtlasWriter {
public:
    /// dir ends with a slash; scale is 1 or 2. False (with a message) on failure.
    static bool write(const std::string& dir, int scale, const FontLibrary& fonts);
    /// The property-list text for a set of the given scale.
    static std::string plistText(int scale);
};

}  // namespace skykick::assetgen
