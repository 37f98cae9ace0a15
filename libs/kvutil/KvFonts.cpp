/*
 * Keeps font files in a map by integer id; a lookup that misses asserts and then answers from the
 * default font.
 */
#include "libs/kvutil/KvFonts.h"

#include "engine/base/Log.h"

namespace {
// The system font the table falls back on when nothing else is registered.
const char* const kDefaultFontName = "Thonburi";
}  // namespace

KvFonts* KvFonts::sharedFonts() {
    static KvFonts* const fonts = new KvFonts();
    return fonts;
}

// One name serves as both file and family, so until setDefaultFont() is called the fallback is
// "Thonburi" itself, not a .ttf path.
KvFonts::KvFonts() : defaultFont_(kDefaultFontName, kDefaultFontName) {}

KvFonts::~KvFonts() = default;

std::string KvFonts::getFont(int id) {
    auto it = fonts_.find(id);
    if (it == fonts_.end()) {
        ENGINE_ASSERT(false, "No font registered under this id");
        return defaultFont_.getFile();
    }
    return it->second.getFile();
}

void KvFonts::addFont(int id, const KvFont& font) {
    fonts_[id] = font;
}

KvFont KvFonts::getDefaultFont() const {
    return defaultFont_;
}

void KvFonts::setDefaultFont(KvFont font) {
    defaultFont_ = std::move(font);
}
