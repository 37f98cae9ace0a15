#include "tools/assetgen/FontSheetWriter.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "tools/assetgen/ResourceTable.h"
#include "tools/assetgen/SheetTable.h"
#include "tools/assetgen/Skyline.h"

namespace skykick::assetgen {

namespace {

// A glyph's rectangle on its own page, and where it goes.
struct Glyph {
    int x, y, width, height;
    int newX = 0, newY = 0;
};

struct Font {
    std::string fnt, page, text;
    std::vector<Glyph> glyphs;  // in the order of the description's char lines
    int usedWidth = 0, usedHeight = 0;
    // Packed as a whole page into the fonts' sheet at (x, y), or glyph by
    // glyph into a picture sheet.
    int x = 0, y = 0;
    bool placed = false;
    bool onPictureSheet = false;
    const SheetSpec* pictureSheet = nullptr;  // which one, when onPictureSheet
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The glyphs, and the part of the page they use.
void measure(Font& font) {
    static const std::regex glyph(R"(char id=\S+\s+x=(\d+)\s+y=(\d+)\s+width=(\d+)\s+height=(\d+))");
    for (std::sregex_iterator it(font.text.begin(), font.text.end(), glyph), end; it != end; ++it) {
        Glyph g{std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
        font.glyphs.push_back(g);
        font.usedWidth = std::max(font.usedWidth, g.x + g.width);
        font.usedHeight = std::max(font.usedHeight, g.y + g.height);
    }
}

// The description with its page and glyph places moved into the sheet.
std::string moved(const Font& font, const std::string& sheetFile, int sheetWidth, int sheetHeight) {
    std::istringstream in(font.text);
    std::ostringstream out;
    std::string line;
    size_t glyph = 0;
    static const std::regex place(R"(( x=)(\d+)(\s+y=)(\d+))");
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) {
            line = std::regex_replace(line, std::regex(R"(scaleW=\d+)"), "scaleW=" + std::to_string(sheetWidth));
            line = std::regex_replace(line, std::regex(R"(scaleH=\d+)"), "scaleH=" + std::to_string(sheetHeight));
        } else if (line.rfind("page ", 0) == 0) {
            line = std::regex_replace(line, std::regex(R"(file="[^"]*")"),
                                      "file=\"" + sheetFile + "\"");
        } else if (line.rfind("char ", 0) == 0) {
            std::smatch m;
            if (std::regex_search(line, m, place)) {
                int x = std::stoi(m[2]) + font.x, y = std::stoi(m[4]) + font.y;
                if (font.onPictureSheet && glyph < font.glyphs.size()) {
                    x = font.glyphs[glyph].newX;
                    y = font.glyphs[glyph].newY;
                }
                line = m.prefix().str() + m[1].str() + std::to_string(x) + m[3].str() + std::to_string(y) +
                       m.suffix().str();
            }
            ++glyph;
        }
        out << line << "\n";
    }
    return out.str();
}

// Calls `draw` with the font's own page; false (with a message) when it
// does not read.
template <class F>
bool withPage(const std::string& dir, const Font& font, F&& draw) {
    cairo_surface_t* page = cairo_image_surface_create_from_png((dir + font.page).c_str());
    const bool ok = cairo_surface_status(page) == CAIRO_STATUS_SUCCESS;
    if (ok) draw(page);
    else std::fprintf(stderr, "assetgen: cannot read %s%s\n", dir.c_str(), font.page.c_str());
    cairo_surface_destroy(page);
    return ok;
}

// Pixels per side that a sheet never passes (what every OpenGL ES 2.0
// phone holds in one texture).
constexpr int kMaxSheetPixels = 2048;

// Packs the fonts' pages whole into the fonts' sheet and rewrites their
// descriptions; a font whose page does not fit keeps it.
bool packPages(const std::string& dir, std::vector<Font>& fonts) {
    if (fonts.empty()) return true;
    // Tallest first usually packs best; the widest first or the largest
    // first where it does not: the first order that places every page wins.
    const int side = kMaxSheetPixels;
    // The glyphs keep their own spacing inside their pages; one blank pixel
    // between pages is enough (two 1024-pixel pages then fit side by side).
    const int gap = 1;
    using Less = bool (*)(const Font*, const Font*);
    const Less orders[] = {
        [](const Font* a, const Font* b) { return a->usedHeight > b->usedHeight; },
        [](const Font* a, const Font* b) { return a->usedWidth > b->usedWidth; },
        [](const Font* a, const Font* b) { return a->usedWidth * a->usedHeight > b->usedWidth * b->usedHeight; },
    };
    int bestPlaced = -1, width = 0;
    Skyline skyline(side);
    for (Less less : orders) {
        std::vector<Font*> order;
        for (Font& f : fonts) order.push_back(&f);
        std::stable_sort(order.begin(), order.end(), less);
        Skyline attempt(side);
        int placed = 0, attemptWidth = 0;
        std::vector<Font> trial = fonts;
        for (Font* f : order) {
            Font& t = trial[size_t(f - fonts.data())];
            t.placed = attempt.place(t.usedWidth + gap, t.usedHeight + gap, side, t.x, t.y);
            if (t.placed) ++placed, attemptWidth = std::max(attemptWidth, t.x + t.usedWidth);
        }
        if (placed > bestPlaced) {
            bestPlaced = placed;
            fonts = trial;
            skyline = attempt;
            width = attemptWidth;
        }
        if (placed == int(fonts.size())) break;
    }
    const int height = skyline.height();
    if (width == 0) return true;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    bool ok = true;
    for (const Font& f : fonts) {
        if (!f.placed) continue;
        ok = withPage(dir, f, [&](cairo_surface_t* page) {
                 cairo_set_source_surface(cr, page, f.x, f.y);
                 cairo_rectangle(cr, f.x, f.y, f.usedWidth, f.usedHeight);
                 cairo_fill(cr);
             }) && ok;
    }
    cairo_destroy(cr);
    if (ok && cairo_surface_write_to_png(sheet, (dir + FontSheetWriter::kSheetFile).c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), FontSheetWriter::kSheetFile);
        ok = false;
    }
    cairo_surface_destroy(sheet);
    if (!ok) return false;
    for (const Font& f : fonts) {
        if (!f.placed) continue;
        std::ofstream out(dir + f.fnt, std::ios::binary | std::ios::trunc);
        out << moved(f, FontSheetWriter::kSheetFile, width, height);
        if (!out.good()) {
            std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), f.fnt.c_str());
            return false;
        }
    }
    return true;
}

// The rectangles (points) of the pictures packed into `sheet`, from the
// index; false when the index does not list the sheet.
bool piecesOf(const std::string& index, const std::string& sheet, std::vector<std::array<int, 4>>& pieces) {
    std::istringstream in(index);
    std::string line;
    bool inSheet = false, found = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "sheet") {
            std::string file;
            fields >> file;
            inSheet = file == sheet;
            found = found || inSheet;
            continue;
        }
        std::array<int, 4> r{};
        if (inSheet && fields >> r[0] >> r[1] >> r[2] >> r[3]) pieces.push_back(r);
    }
    return found;
}

// Places the glyphs of the fonts kFontsOnPictureSheets gives `sheetSpec`
// (in its order) into the room the pictures leave in that sheet, glyph by
// glyph, each with a blank pixel around it; a font whose glyphs do not all
// fit is left for the fonts' sheet. Rewrites the sheet and its size in the
// index.
bool placeOnPictureSheet(const std::string& dir, int scale, const SheetSpec& sheetSpec, std::vector<Font>& fonts) {
    // Most sheets take no fonts: leave their files unread.
    if (std::none_of(std::begin(kFontsOnPictureSheets), std::end(kFontsOnPictureSheets),
                     [&](const FontOnSheet& entry) { return entry.sheet == &sheetSpec; }))
        return true;
    const std::string sheetFile = sheetSpec.file;
    std::string index = readText(dir + kSheetIndex);
    std::vector<std::array<int, 4>> pieces;
    if (!piecesOf(index, sheetFile, pieces)) return true;
    cairo_surface_t* sheet = cairo_image_surface_create_from_png((dir + sheetFile).c_str());
    if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot read %s%s\n", dir.c_str(), sheetFile.c_str());
        cairo_surface_destroy(sheet);
        return false;
    }
    // The pictures fill each column down to their padding's bottom.
    std::vector<int> columns(kMaxSheetPixels, 0);
    for (const auto& r : pieces) {
        const int x0 = std::max(0, (r[0] - kSheetPadding) * scale);
        const int x1 = std::min(kMaxSheetPixels, (r[0] + r[2] + kSheetPadding) * scale);
        for (int x = x0; x < x1; ++x) columns[size_t(x)] = std::max(columns[size_t(x)], (r[1] + r[3] + kSheetPadding) * scale);
    }
    Skyline skyline = Skyline::fromColumns(columns);
    int width = cairo_image_surface_get_width(sheet), height = cairo_image_surface_get_height(sheet);
    bool any = false;
    for (const FontOnSheet& entry : kFontsOnPictureSheets) {
        if (entry.sheet != &sheetSpec) continue;
        auto font = std::find_if(fonts.begin(), fonts.end(), [&](const Font& f) { return f.fnt == entry.font; });
        if (font == fonts.end()) continue;
        std::vector<Glyph*> order;
        for (Glyph& g : font->glyphs)
            if (g.width > 0 && g.height > 0) order.push_back(&g);
        std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
        Skyline attempt = skyline;
        bool fits = true;
        for (Glyph* g : order) {
            int x = 0, y = 0;
            if (!attempt.place(g->width + 2, g->height + 2, kMaxSheetPixels, x, y) ||
                x + g->width + 2 > kMaxSheetPixels) {
                fits = false;
                break;
            }
            g->newX = x + 1;
            g->newY = y + 1;
        }
        if (!fits) continue;
        skyline = attempt;
        font->onPictureSheet = font->placed = true;
        font->pictureSheet = &sheetSpec;
        any = true;
        for (const Glyph* g : order) width = std::max(width, g->newX + g->width + 1);
    }
    if (!any) {
        cairo_surface_destroy(sheet);
        return true;
    }
    height = std::max(height, skyline.height());
    // Whole points, so the index can give the size.
    width = (width + scale - 1) / scale * scale;
    height = (height + scale - 1) / scale * scale;

    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, sheet, 0, 0);
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(sheet), cairo_image_surface_get_height(sheet));
    cairo_fill(cr);
    bool ok = true;
    for (const Font& f : fonts) {
        if (f.pictureSheet != &sheetSpec) continue;
        ok = withPage(dir, f, [&](cairo_surface_t* page) {
                 for (const Glyph& g : f.glyphs) {
                     if (g.width <= 0 || g.height <= 0) continue;
                     cairo_set_source_surface(cr, page, g.newX - g.x, g.newY - g.y);
                     cairo_rectangle(cr, g.newX, g.newY, g.width, g.height);
                     cairo_fill(cr);
                 }
             }) && ok;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(sheet);
    if (ok && cairo_surface_write_to_png(out, (dir + sheetFile).c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), sheetFile.c_str());
        ok = false;
    }
    cairo_surface_destroy(out);
    if (!ok) return false;
    // The sheet's new size in the index, in points.
    const std::regex sheetLine("(^|\n)sheet " + sheetFile + R"( \d+ \d+)");
    index = std::regex_replace(index, sheetLine,
                               "$1sheet " + sheetFile + " " + std::to_string(width / scale) + " " +
                                   std::to_string(height / scale));
    std::ofstream indexOut(dir + kSheetIndex, std::ios::binary | std::ios::trunc);
    indexOut << index;
    for (const Font& f : fonts) {
        if (f.pictureSheet != &sheetSpec) continue;
        std::ofstream fnt(dir + f.fnt, std::ios::binary | std::ios::trunc);
        fnt << moved(f, sheetFile, width, height);
        if (!fnt.good()) {
            std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), f.fnt.c_str());
            return false;
        }
    }
    if (!indexOut.good()) {
        std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), kSheetIndex);
        return false;
    }
    return true;
}

}  // namespace

bool FontSheetWriter::write(const std::string& dir, int scale) {
    std::vector<Font> fonts;
    for (const FontSpec& entry : kFonts) {
        Font f;
        f.fnt = entry.file;
        f.page = f.fnt.substr(0, f.fnt.rfind('.')) + ".png";
        f.text = readText(dir + f.fnt);
        measure(f);
        fonts.push_back(f);
    }
    for (const SheetSpec* sheet : kPictureSheets)
        if (!placeOnPictureSheet(dir, scale, *sheet, fonts)) return false;
    // The rest share the fonts' sheet, page by page.
    std::vector<Font> onSheet = fonts;
    onSheet.erase(std::remove_if(onSheet.begin(), onSheet.end(), [](const Font& f) { return f.onPictureSheet; }),
                  onSheet.end());
    if (!packPages(dir, onSheet)) return false;
    for (const std::vector<Font>* group : {&fonts, &onSheet})
        for (const Font& f : *group) {
            std::error_code ec;
            if (f.placed) std::filesystem::remove(dir + f.page, ec);
        }
    return true;
}

}  // namespace skykick::assetgen
