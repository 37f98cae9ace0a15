/*
 * Turns one font at one size into a page of packed glyph pictures and a text description of where
 * each glyph lies. Kerning is read first, then each character is measured into a padded cell, the
 * cells are packed on the smallest page tried, and the glyphs are drawn at the places found. The
 * same scaled fonts serve measuring and drawing, so cells and ink agree. The description is
 * written last, after the page has been saved, and repeats the numbers used for drawing.
 */
#include "tools/assetgen/BitmapFontWriter.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "Classes/screens/nodes/ButtonFaces.h"
#include "tools/assetgen/Color.h"
#include "tools/assetgen/FontLibrary.h"
#include "tools/assetgen/ResourceTable.h"
#include "tools/assetgen/TextFileWriter.h"

namespace skykick::assetgen {

namespace {

constexpr int kGlyphSpacing = 1;  // empty pixels between packed glyphs
constexpr Color kOutlineInk = Color::hex(0x2B2140);

// One character's cell. The index is only meaningful in the face named by source. Cairo's y axis
// points down, so a top of -30 puts the cell's upper edge 30 pixels above the baseline. A width of
// 0 marks a glyph without ink, such as the space: it is neither packed nor drawn, but its advance
// still counts.
struct Glyph {
    unsigned codePoint = 0;
    FontRole source = FontRole::Marker;
    unsigned long index = 0;
    int left = 0, top = 0;  // cell corner relative to the pen on the baseline
    int width = 0, height = 0;
    int advance = 0;
    int x = 0, y = 0;  // place on the page
};

// Printable ASCII (figures, formats, any English text) and every other
// character the game's texts use in any language: a bitmap label only
// ever shows those texts and numbers, and a glyph nothing writes would
// only take room on a sheet that stays in GL. The buttons' fonts write
// only the buttons' words.
std::vector<unsigned> codePoints(FontText text) {
    std::vector<unsigned> cps;
    if (text == FontText::ButtonWords) {
        std::vector<std::string> words;
        for (const ButtonFace& face : kButtonFaces) words.push_back(face.text);
        for (const char* word : kButtonWordsBesideFaces) words.push_back(word);
        for (unsigned c : TextFileWriter::codePointsOfTexts(words)) cps.push_back(c);
        // The space's advance lays out words of several parts.
        if (std::find(cps.begin(), cps.end(), 0x20u) == cps.end()) cps.insert(cps.begin(), 0x20u);
        return cps;
    }
    for (unsigned c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (unsigned c : TextFileWriter::codePointsBeyondAscii()) cps.push_back(c);
    return cps;
}

// Smallest power of two not below v: 300 gives 512, 512 stays 512, and anything up to 1 gives 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Shelf packing in the given width; returns the height used.
int pack(std::vector<Glyph*>& order, int pageWidth) {
    // Callers pass the glyphs tallest first, so the first one on a shelf sets its height and
    // little room is lost below the others. Example with a page width of 64 and three cells of 30
    // by 20: the first two go to x 1 and 32, the third would need 63 + 30 + 1 = 94 and so starts a
    // new shelf at y 22, and the height returned is 43.
    int x = kGlyphSpacing, y = kGlyphSpacing, shelf = 0;
    for (Glyph* g : order) {
        if (g->width == 0) continue;
        if (x + g->width + kGlyphSpacing > pageWidth) {
            x = kGlyphSpacing;
            y += shelf + kGlyphSpacing;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->width + kGlyphSpacing;
        shelf = std::max(shelf, g->height);
    }
    return y + shelf + kGlyphSpacing;
}

// Drops the last extension, so "a.b.fnt" gives "a.b"; a name without a dot comes back whole,
// because substr accepts npos as a length.
std::string stemOf(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

// With an identity matrix the extents come out in pixels. Hinting is off for shapes and metrics
// alike, so outlines and advances are not snapped to the grid and keep their proportions at both
// small and large sizes. The caller owns the result and must destroy it.
cairo_scaled_font_t* makeScaledFont(cairo_font_face_t* face, double px) {
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, px, px);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    return font;
}

}  // namespace

bool BitmapFontWriter::write(const std::string& dir, const FontSpec& fontSpec, int scale,
                             const FontLibrary& fonts) {
    const double px = fontSpec.pointSize * scale;
    // Without a ratio the outline is a sixteenth of the em in whole pixels: 40 px gives 2.5,
    // rounded to 3.
    const double outlineWidth = fontSpec.outlineRatio > 0 ? px * fontSpec.outlineRatio : std::lround(px / 16.0);
    // The tiny subtraction keeps a product that lands a hair above 3 through floating-point error
    // from being rounded up to 4.
    const int outline = std::max(1, static_cast<int>(std::ceil(outlineWidth - 1e-9)));
    // One pixel beyond the outline leaves room for its antialiased edge.
    const int pad = outline + 1;
    FT_Face primary = fonts.ftFace(fontSpec.role);
    FT_Face fallback = fonts.ftFace(FontRole::Fallback);

    // Kerning pairs come from FreeType before cairo takes the face, for the
    // ASCII letters and digits only (enough for the game's texts).
    struct Kerning {
        unsigned first, second;
        int amount;
    };
    std::vector<Kerning> kernings;
    if (FT_HAS_KERNING(primary) && FT_Set_Pixel_Sizes(primary, 0, static_cast<FT_UInt>(px)) == 0) {
        for (unsigned a = 0x21; a <= 0x7E; ++a) {
            FT_UInt ia = FT_Get_Char_Index(primary, a);
            if (!ia) continue;
            for (unsigned b = 0x21; b <= 0x7E; ++b) {
                FT_UInt ib = FT_Get_Char_Index(primary, b);
                FT_Vector k;
                if (ib && FT_Get_Kerning(primary, ia, ib, FT_KERNING_DEFAULT, &k) == 0) {
                    // FreeType gives kerning in 64ths of a pixel, so -128 becomes -2. Pairs that
                    // come to 0 are left out to keep the list short.
                    int amount = static_cast<int>(std::lround(k.x / 64.0));
                    if (amount != 0) kernings.push_back({a, b, amount});
                }
            }
        }
    }

    cairo_scaled_font_t* primaryFont = makeScaledFont(fonts.cairoFace(fontSpec.role), px);
    cairo_scaled_font_t* fallbackFont = makeScaledFont(fonts.cairoFace(FontRole::Fallback), px);
    cairo_font_extents_t fontExtents;
    cairo_scaled_font_extents(primaryFont, &fontExtents);
    const int base = static_cast<int>(std::lround(fontExtents.ascent));
    // The outline grows every glyph; lines get that much more room so that
    // wrapped lines do not touch.
    const int lineHeight =
        static_cast<int>(std::ceil(fontExtents.ascent + fontExtents.descent)) + outline;

    std::vector<Glyph> glyphs;
    for (unsigned cp : codePoints(fontSpec.text)) {
        Glyph g;
        g.codePoint = cp;
        g.index = FT_Get_Char_Index(primary, cp);
        g.source = fontSpec.role;
        // Index 0 means that the face lacks the character. A character missing from both faces
        // gets no entry at all, while the space always stays with the primary font.
        if (g.index == 0 && cp != 0x20) {
            g.index = FT_Get_Char_Index(fallback, cp);
            g.source = FontRole::Fallback;
            if (g.index == 0) continue;
        }
        cairo_scaled_font_t* font = g.source == FontRole::Fallback ? fallbackFont : primaryFont;
        cairo_glyph_t cg{g.index, 0, 0};
        cairo_text_extents_t ext;
        cairo_scaled_font_glyph_extents(font, &cg, 1, &ext);
        g.advance = static_cast<int>(std::lround(ext.x_advance));
        if (ext.width > 0 && ext.height > 0) {
            // Rounding outwards on both sides keeps partly covered pixels inside the cell. With a
            // bearing of 1.3, an ink width of 10.4 and a pad of 3, left is 1 - 3 = -2 and the
            // width is 12 + 3 + 2 = 17.
            g.left = static_cast<int>(std::floor(ext.x_bearing)) - pad;
            g.top = static_cast<int>(std::floor(ext.y_bearing)) - pad;
            g.width = static_cast<int>(std::ceil(ext.x_bearing + ext.width)) + pad - g.left;
            g.height = static_cast<int>(std::ceil(ext.y_bearing + ext.height)) + pad - g.top;
        }
        glyphs.push_back(g);
    }

    // Pointers are sorted instead of the glyphs, so the packer fills in the originals while the
    // description keeps the character order. The glyph vector must not grow from here on, or the
    // pointers would dangle.
    std::vector<Glyph*> order;
    long area = 0;
    for (Glyph& g : glyphs) {
        order.push_back(&g);
        area += long(g.width + kGlyphSpacing) * (g.height + kGlyphSpacing);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    // The smallest power-of-two page the shelves fit in (the squarer one on a tie).
    int pageWidth = 0, pageHeight = 0;
    // Limits the search to about twice the side of a square with the cells' total area: an area of
    // 40000 has side 200, doubled to 400, so widths up to 512 are tried.
    const int widest = nextPowerOfTwo(static_cast<int>(std::ceil(std::sqrt(double(area)))) * 2);
    for (int w = 64; w <= widest; w *= 2) {
        int h = nextPowerOfTwo(pack(order, w));
        // Areas are compared as long to stay clear of int overflow. At equal area 256 by 512 beats
        // 128 by 1024; between 256 by 512 and 512 by 256 the first one tried, the narrower, stays.
        if (pageWidth == 0 || long(w) * h < long(pageWidth) * pageHeight ||
            (long(w) * h == long(pageWidth) * pageHeight &&
             std::abs(w - h) < std::abs(pageWidth - pageHeight))) {
            pageWidth = w;
            pageHeight = h;
        }
    }
    // Every trial above overwrote the glyphs' places, and the last width tried need not be the
    // chosen one, so the places must be computed again.
    pack(order, pageWidth);

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, pageHeight);
    cairo_t* cr = cairo_create(page);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A stroke is centred on the glyph's edge, so only half of it shows outside. Doubling the
    // width makes the visible part as wide as the outline the cells were padded for.
    cairo_set_line_width(cr, std::max(1.0, outlineWidth) * 2.0);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) continue;
        cairo_set_scaled_font(cr, g.source == FontRole::Fallback ? fallbackFont : primaryFont);
        // Moves the pen so that the cell's corner, not the baseline origin, falls on the packed
        // place: with x 10 and left -2 the pen stands at 12.
        cairo_glyph_t cg{g.index, double(g.x - g.left), double(g.y - g.top)};
        cairo_new_path(cr);
        cairo_glyph_path(cr, &cg, 1);
        // The stroke goes first and keeps the path, so the white fill below covers its inner half.
        // Cells are padded alike for every look, so a font without an outline still has the same
        // empty border.
        switch (fontSpec.look) {
            case FontLook::InkOutline:
                cairo_set_source_rgba(cr, kOutlineInk.r, kOutlineInk.g, kOutlineInk.b, 1);
                cairo_stroke_preserve(cr);
                break;
            case FontLook::Silhouette:
                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                cairo_stroke_preserve(cr);
                break;
            case FontLook::FillOnly:
                break;
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const std::string stem = stemOf(fontSpec.file);
    const std::string pageFile = stem + ".png";
    cairo_status_t status = cairo_surface_write_to_png(page, (dir + pageFile).c_str());
    cairo_surface_destroy(page);
    cairo_scaled_font_destroy(primaryFont);
    cairo_scaled_font_destroy(fallbackFont);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), pageFile.c_str());
        return false;
    }

    FILE* out = std::fopen((dir + fontSpec.file).c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), fontSpec.file);
        return false;
    }
    std::fprintf(out,
                 "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
                 "smooth=1 aa=1 "
                 "padding=%d,%d,%d,%d spacing=%d,%d outline=%d\n",
                 primary->family_name ? primary->family_name : "font", static_cast<int>(px), pad,
                 pad, pad, pad, kGlyphSpacing, kGlyphSpacing, outline);
    std::fprintf(out, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                 lineHeight, base, pageWidth, pageHeight);
    std::fprintf(out, "page id=0 file=\"%s\"\n", pageFile.c_str());
    std::fprintf(out, "chars count=%zu\n", glyphs.size());
    for (const Glyph& g : glyphs) {
        // The vertical offset runs from the top of the line down to the cell: with base 30 and top
        // -25 it is 5. Glyphs without ink get zero offsets and act through their advance alone.
        std::fprintf(out,
                     "char id=%-5u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                     "xadvance=%-5d "
                     "page=0  chnl=15\n",
                     g.codePoint, g.x, g.y, g.width, g.height, g.width ? g.left : 0,
                     g.width ? base + g.top : 0, g.advance);
    }
    if (!kernings.empty()) {
        std::fprintf(out, "kernings count=%zu\n", kernings.size());
        for (const Kerning& k : kernings)
            std::fprintf(out, "kerning first=%u second=%u amount=%d\n", k.first, k.second,
                         k.amount);
    }
    // The error flag must be read before closing, as the stream is gone afterwards. Closing
    // flushes buffered text and can itself fail, and it stands first in the condition so that it
    // runs even after an earlier error.
    bool ok = std::ferror(out) == 0;
    ok = (std::fclose(out) == 0) && ok;
    if (!ok) std::fprintf(stderr, "assetgen: failed writing %s%s\n", dir.c_str(), fontSpec.file);
    return ok;
}

}  // namespace skykick::assetgen
