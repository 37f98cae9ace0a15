#pragma once

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "tools/assetgen/ResourceTable.h"

namespace skykick::assetgen {

/// The free fonts the generator draws with, found among the system's font
/// files (Debian's fonts-comic-neue, fonts-bebas-neue, fonts-dejavu-core).
/// Owns the FreeType library, the faces and their cairo font faces.
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Searches fontRoot (recursively) for the fonts; false with a message on
    /// stderr when not even the fallback font is there.
    bool load(const std::string& fontRoot);

    /// The FreeType face of a role (the fallback's when the role's font is missing).
    FT_Face ftFace(FontRole role) const;
    /// A cairo font face over ftFace(role); owned by the library.
    cairo_font_face_t* cairoFace(FontRole role) const;
    /// The font file a role was loaded from.
    const std::string& path(FontRole role) const;

private:
    struct Slot {
        std::string path;
        FT_Face face = nullptr;
        cairo_font_face_t* cairo = nullptr;
    };
    const Slot& slot(FontRole role) const;
    bool open(Slot& slot, const std::string& file);

    FT_Library library_ = nullptr;
    Slot slots_[3];
};

}  // namespace skykick::assetgen
