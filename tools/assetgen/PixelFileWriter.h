#pragma once

#include <string>

namespace skykick::assetgen {

/// Writes the fast form of every picture of a set that the game loads whole
/// (the sheets, the font sheet, the atlas and the pictures kept out of the
/// sheets): "NAME.rgba" beside "NAME.png", its pixels decoded and
/// premultiplied exactly as the game would (engine/render/PixelFile.h), so
/// the game reads them without decoding. Pictures packed into a sheet get
/// none: the game draws them from their sheet.
class PixelFileWriter {
public:
    /// dir ends with a slash (a set's folder, its PNGs written). False (with
    /// a message) on failure.
    static bool write(const std::string& dir);
};

}  // namespace skykick::assetgen
