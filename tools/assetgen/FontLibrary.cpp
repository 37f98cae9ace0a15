/*
 * Finds font files by name under a root folder, opens them with FreeType and wraps each face for
 * cairo, one slot per role. load() has to succeed before the accessors are of use: it starts
 * FreeType, insists on the fallback font, then tries the other two roles, which may be missing.
 * The accessors go through slot(), which gives the fallback's slot where a role has no face, so
 * path, FreeType face and cairo face come from the same font.
 */
#include "tools/assetgen/FontLibrary.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace skykick::assetgen {

namespace {

// File names in preference order for each role; the first one found wins.
const char* const kMarkerFiles[] = {"ComicNeue-Bold.otf", "ComicNeue-Bold.ttf",
                                    "ComicNeue-Regular.otf"};
const char* const kImpactFiles[] = {"BebasNeue-Bold.otf", "BebasNeue-Regular.otf", "BebasNeue.otf"};
const char* const kFallbackFiles[] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"};

template <size_t N>
std::string findFont(const std::string& root, const char* const (&names)[N]) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The names are the outer loop, so preference beats folder order, at the price of a fresh walk
    // of the tree for each name. An error ends the current walk, and a root that cannot be read
    // ends as an empty string, the same as not found.
    for (const char* name : names) {
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().filename() == name)
                return it->path().string();
        }
    }
    return {};
}

}  // namespace

FontLibrary::~FontLibrary() {
    for (Slot& s : slots_) {
        // The cairo face keeps the FT face in use; drop it first.
        if (s.cairo) cairo_font_face_destroy(s.cairo);
        if (s.face) FT_Done_Face(s.face);
    }
    // The library goes last because the faces belong to it.
    if (library_) FT_Done_FreeType(library_);
}

bool FontLibrary::open(Slot& s, const std::string& file) {
    // findFont() reports "not found" as an empty name; load() prints the message for that case.
    if (file.empty()) return false;
    if (FT_New_Face(library_, file.c_str(), 0, &s.face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", file.c_str());
        // A null face is the mark of a missing font, which slot() and the destructor both test.
        s.face = nullptr;
        return false;
    }
    s.path = file;
    s.cairo = cairo_ft_font_face_create_for_ft_face(s.face, 0);
    return true;
}

bool FontLibrary::load(const std::string& fontRoot) {
    if (FT_Init_FreeType(&library_) != 0) {
        std::fprintf(stderr, "assetgen: FreeType failed to start\n");
        return false;
    }
    // The fallback comes first because slot() leans on it for the other roles, so its absence
    // alone makes the load fail.
    Slot& fallback = slots_[static_cast<int>(FontRole::Fallback)];
    if (!open(fallback, findFont(fontRoot, kFallbackFiles))) {
        std::fprintf(stderr, "assetgen: no DejaVu Sans font under %s (install fonts-dejavu-core)\n",
                     fontRoot.c_str());
        return false;
    }
    if (!open(slots_[static_cast<int>(FontRole::Marker)], findFont(fontRoot, kMarkerFiles)))
        std::fprintf(stderr,
                     "assetgen: Comic Neue not found (fonts-comic-neue); using DejaVu Sans\n");
    if (!open(slots_[static_cast<int>(FontRole::Impact)], findFont(fontRoot, kImpactFiles)))
        std::fprintf(stderr,
                     "assetgen: Bebas Neue not found (fonts-bebas-neue); using DejaVu Sans\n");
    return true;
}

const FontLibrary::Slot& FontLibrary::slot(FontRole role) const {
    const Slot& s = slots_[static_cast<int>(role)];
    return s.face ? s : slots_[static_cast<int>(FontRole::Fallback)];
}

FT_Face FontLibrary::ftFace(FontRole role) const {
    return slot(role).face;
}
cairo_font_face_t* FontLibrary::cairoFace(FontRole role) const {
    return slot(role).cairo;
}
const std::string& FontLibrary::path(FontRole role) const {
    return slot(role).path;
}

}  // namespace skykick::assetgen
