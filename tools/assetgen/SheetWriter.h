#pragma once

#include <string>

namespace skykick::assetgen {

class FontLibrary;

/// Packs the pictures of kPictures into sheets (SheetTable.h) and writes
/// each sheet's picture and the index "picture-sheets.txt", which names,
/// for every packed picture, its sheet and its rectangle in points:
///
///     sheet sheet-play.png 1024 1002
///     background.png 66 0 360 880
///     white 400 0 2 2
///
/// ("white": a square of opaque white, padding included, for untextured
/// colours drawn with the sheet.)
/// A picture keeps its own file as well (for tools and tests); the game
/// draws it from its sheet. Places are chosen in points, so the hd set's
/// sheets are the same layout at twice the pixels.
class SheetWriter {
public:
    /// dir ends with a slash; scale is 1 or 2. False (with a message) on failure.
    static bool write(const std::string& dir, int scale, const FontLibrary& fonts);
};

}  // namespace skykick::assetgen
