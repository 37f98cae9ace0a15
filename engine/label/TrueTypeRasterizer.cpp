/*
 * Turns text into a white bitmap in two passes over a FreeType face: the first measures words and
 * places glyph pen positions line by line, the second renders those glyphs into a coverage buffer
 * that is finally expanded to RGBA. Faces come from a cache keyed by path, which resolving a font
 * name also fills, so a resolved path is already open when it is drawn. Sizes are set on the
 * shared face at each call, and FreeType's 26.6 fixed-point metrics are shifted down to whole
 * pixels.
 */
#include "engine/label/TrueTypeRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/label/Utf8.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Keeps one label's picture within what a texture can hold.
constexpr int kMaxBitmapSide = 4096;
constexpr int kMaxPixelSize = 512;

// The length test keeps substr in range, and the unsigned char parameter keeps tolower defined for
// bytes above 127. Case is ignored, so "A.TTF" passes.
bool hasFontExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf";
}

struct PlacedGlyph {
    uint32_t codePoint;
    int x;  // pen position, pixels from the line's left
};

// The width is the pen position after the last glyph, so it is also where the next glyph starts
// before kerning.
struct LaidLine {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
};

}  // namespace

// The instance is never deleted, so its faces stay open until the process ends or forgetFont
// closes them.
TrueTypeRasterizer* TrueTypeRasterizer::getInstance() {
    static TrueTypeRasterizer* instance = new TrueTypeRasterizer();
    return instance;
}

// If FreeType fails to start, library_ stays null; faceFor then returns null for every path and
// resolveFont gives an empty string.
TrueTypeRasterizer::TrueTypeRasterizer() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        logError("LabelTTF: FreeType does not start");
        library = nullptr;
    }
    library_ = library;
}

void* TrueTypeRasterizer::faceFor(const std::string& path) {
    if (!library_ || path.empty()) return nullptr;
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face) != 0) face = nullptr;
    // Bitmap-only fonts are refused because rasterize asks for arbitrary pixel sizes.
    if (face && !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        face = nullptr;
    }
    // Said once: the failure is remembered below, and a fallback font is tried.
    if (!face) logWarning("LabelTTF: %s is not a usable font", path.c_str());
    faces_[path] = face;  // failures are remembered too, so they are not retried
    return face;
}

// Closing the face invalidates any FT_Face pointer taken from the cache earlier. A null entry is a
// remembered failure and has nothing to close.
void TrueTypeRasterizer::forgetFont(const std::string& path) {
    auto it = faces_.find(path);
    if (it == faces_.end()) return;
    if (it->second) FT_Done_Face(static_cast<FT_Face>(it->second));
    faces_.erase(it);
}

std::string TrueTypeRasterizer::resolveFont(const std::string& fontName) {
    FileUtils* files = FileUtils::getInstance();
    if (hasFontExtension(fontName)) {
        std::string path = files->fullPathForFilename(fontName);
        if (files->isFileExist(path)) {
            // A file that exists but does not open falls through to the fallbacks; faceFor has
            // already warned about it.
            if (faceFor(path)) return path;
        } else if (missingFonts_.insert(fontName).second) {
            logInfo("LabelTTF: no font file %s; a fallback font is used", fontName.c_str());
        }
    }
    std::string fallback = files->fullPathForFilename(kFallbackFontResource);
    if (files->isFileExist(fallback) && faceFor(fallback)) return fallback;
    if (faceFor(kSystemFallbackFont)) return kSystemFallbackFont;
    return std::string();
}

bool TrueTypeRasterizer::rasterize(const std::string& text, const std::string& fontPath, int pixelSize,
                                   int boxWidth, int boxHeight, TextAlignment hAlignment,
                                   VerticalTextAlignment vAlignment, Bitmap& out) {
    out = Bitmap();
    auto face = static_cast<FT_Face>(faceFor(fontPath));
    if (!face || text.empty() || pixelSize <= 0) return false;
    // Larger requests are drawn at the cap: 600 becomes 512.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    // The face is shared between labels, so its size must be set before any metric or advance is
    // read.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return false;
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int lineHeight = std::max(1, int(face->size->metrics.height >> 6));
    const bool kerning = FT_HAS_KERNING(face);

    auto advanceOf = [&](uint32_t cp) {
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) return 0;
        return int(face->glyph->advance.x >> 6);
    };
    auto kern = [&](uint32_t a, uint32_t b) {
        // A zero code point marks the start of a line, where there is no left neighbour to kern
        // against.
        if (!kerning || !a) return 0;
        FT_Vector delta{};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_DEFAULT, &delta);
        return int(delta.x >> 6);
    };

    // Lines at '\n'; with a box width, words move to a new line when they pass it.
    std::vector<uint32_t> cps = decodeUtf8(text);
    std::vector<LaidLine> lines(1);
    size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // A token is one space or a run of other characters, so words are measured whole before
        // they are placed.
        size_t end = i;
        if (cps[i] == ' ') end = i + 1;
        else
            while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') ++end;
        LaidLine& line = lines.back();
        int width = 0;
        uint32_t prev = line.glyphs.empty() ? 0 : line.glyphs.back().codePoint;
        for (size_t k = i; k < end; ++k) {
            width += kern(prev, cps[k]) + advanceOf(cps[k]);
            prev = cps[k];
        }
        // With a box of 100, a line at 70 and a word of 40, 110 passes the box and the word wraps.
        // A word wider than the box stays whole on its own line, since an empty line never wraps.
        if (boxWidth > 0 && cps[i] != ' ' && line.width > 0 && line.width + width > boxWidth) {
            // Trailing spaces are dropped so they don't shift centred or right-aligned text: a
            // space placed at 62 brings the width from 70 back to 62.
            while (!line.glyphs.empty() && line.glyphs.back().codePoint == ' ') {
                line.width = line.glyphs.back().x;
                line.glyphs.pop_back();
            }
            lines.emplace_back();
        }
        // Fetched again because emplace_back may have moved the lines, leaving the earlier
        // reference dangling.
        LaidLine& target = lines.back();
        prev = target.glyphs.empty() ? 0 : target.glyphs.back().codePoint;
        for (size_t k = i; k < end; ++k) {
            target.width += kern(prev, cps[k]);
            target.glyphs.push_back({cps[k], target.width});
            target.width += advanceOf(cps[k]);
            prev = cps[k];
        }
        i = end;
    }

    int textWidth = 0;
    for (const LaidLine& l : lines) textWidth = std::max(textWidth, l.width);
    int textHeight = int(lines.size()) * lineHeight;
    bool box = boxWidth > 0 && boxHeight > 0;
    int w = box ? boxWidth : textWidth, h = box ? boxHeight : textHeight;
    // Without a box, text holding nothing but line breaks has no width and ends here.
    if (w <= 0 || h <= 0) return false;
    w = std::min(w, kMaxBitmapSide);
    h = std::min(h, kMaxBitmapSide);

    int top = 0;
    // Text taller than the box gives a negative top, (40 - 60) / 2 = -10, and the rows outside are
    // clipped below.
    if (box && vAlignment == VerticalTextAlignment::Center) top = (h - textHeight) / 2;
    else if (box && vAlignment == VerticalTextAlignment::Bottom) top = h - textHeight;

    std::vector<uint8_t> alpha(size_t(w) * size_t(h), 0);
    for (size_t l = 0; l < lines.size(); ++l) {
        const LaidLine& line = lines[l];
        int left = 0;
        if (hAlignment == TextAlignment::Center) left = (w - line.width) / 2;
        else if (hAlignment == TextAlignment::Right) left = w - line.width;
        // With top 0, line height 20 and ascender 15, the second line's baseline is at 35.
        int baseline = top + int(l) * lineHeight + ascender;
        for (const PlacedGlyph& g : line.glyphs) {
            if (FT_Load_Char(face, g.codePoint, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
            int gx = left + g.x + face->glyph->bitmap_left;
            int gy = baseline - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                int y = gy + int(row);
                if (y < 0 || y >= h) continue;
                // The pitch is signed and may differ from the width, so the row is cast to long to
                // keep the product signed.
                const unsigned char* src = bm.buffer + long(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    int x = gx + int(col);
                    if (x < 0 || x >= w) continue;
                    uint8_t& dst = alpha[size_t(y) * size_t(w) + size_t(x)];
                    // Neighbouring glyph boxes can overlap; taking the maximum keeps an empty
                    // corner of one from erasing the other.
                    dst = std::max(dst, src[col]);
                }
            }
        }
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(alpha.size() * 4);
    for (size_t p = 0; p < alpha.size(); ++p) {
        uint8_t a = alpha[p];  // white, premultiplied
        out.rgba[p * 4] = out.rgba[p * 4 + 1] = out.rgba[p * 4 + 2] = out.rgba[p * 4 + 3] = a;
    }
    return true;
}

}  // namespace engine
