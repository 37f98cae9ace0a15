#pragma once

#include <string>

#include "tools/assetgen/ResourceTable.h"

namespace skykick::assetgen {

class FontLibrary;

/// Rasterises one AngelCode text-format bitmap font with FreeType (through
/// cairo-ft): white glyphs with a dark outline on one page "<stem>.png",
/// described by "<stem>.fnt". Glyphs missing from the font come from the
/// fallback font.
class BitmapFontWriter {
public:
    /// dir ends with a slash; the em size is fontSpec.pointSize * scale pixels.
    static bool write(const std::string& dir, const FontSpec& fontSpec, int scale,
                      const FontLibrary& fonts);
};

}  // namespace skykick::assetgen
