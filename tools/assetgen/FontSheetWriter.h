#pragma once

#include <string>

namespace skykick::assetgen {

/// Packs the pages of every bitmap font of kFonts (already written by
/// BitmapFontWriter) into one picture, "sheet-fonts.png", and rewrites each
/// .fnt to name that page, with its glyphs moved to their new place. Labels
/// of different fonts then share a texture and join into one draw call.
/// The fonts' own page files go. A set's fonts that do not fit keep their
/// own pages.
class FontSheetWriter {
public:
    static constexpr const char* kSheetFile = "sheet-fonts.png";
    /// dir ends with a slash (a set's folder). False (with a message) on failure.
    static bool write(const std::string& dir);
};

}  // namespace skykick::assetgen
