#pragma once

#include <string>

namespace skykick::assetgen {

/// Moves the glyphs of every bitmap font of kFonts (already written by
/// BitmapFontWriter) out of their own pages and rewrites each .fnt to name
/// its new page, with every glyph at its new place. The fonts that
/// kFontsOnPictureSheets names go into the free room of their picture sheet
/// (SheetTable.h): labels over those pictures then sample the same texture
/// as the pictures and join their draw call. The other fonts, and any that
/// does not fit there, share one picture, "sheet-fonts.png". The fonts' own
/// page files go. A set's fonts that fit nowhere keep their own pages.
class FontSheetWriter {
public:
    static constexpr const char* kSheetFile = "sheet-fonts.png";
    /// dir ends with a slash (a set's folder), scale its pixels per point.
    /// False (with a message) on failure.
    static bool write(const std::string& dir, int scale);
};

}  // namespace skykick::assetgen
