#include "tools/assetgen/FontSheetWriter.h"

#include <cairo.h>

#include <algorithm>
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

struct Font {
    std::string fnt, page, text;
    int usedWidth = 0, usedHeight = 0;
    int x = 0, y = 0;
    bool placed = false;
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The part of the page the glyphs use.
void measure(Font& font) {
    static const std::regex glyph(R"(char id=\S+\s+x=(\d+)\s+y=(\d+)\s+width=(\d+)\s+height=(\d+))");
    for (std::sregex_iterator it(font.text.begin(), font.text.end(), glyph), end; it != end; ++it) {
        font.usedWidth = std::max(font.usedWidth, std::stoi((*it)[1]) + std::stoi((*it)[3]));
        font.usedHeight = std::max(font.usedHeight, std::stoi((*it)[2]) + std::stoi((*it)[4]));
    }
}

// The description with its page and glyph places moved into the sheet.
std::string moved(const Font& font, int sheetWidth, int sheetHeight) {
    std::istringstream in(font.text);
    std::ostringstream out;
    std::string line;
    static const std::regex place(R"(( x=)(\d+)(\s+y=)(\d+))");
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) {
            line = std::regex_replace(line, std::regex(R"(scaleW=\d+)"), "scaleW=" + std::to_string(sheetWidth));
            line = std::regex_replace(line, std::regex(R"(scaleH=\d+)"), "scaleH=" + std::to_string(sheetHeight));
        } else if (line.rfind("page ", 0) == 0) {
            line = std::regex_replace(line, std::regex(R"(file="[^"]*")"),
                                      std::string("file=\"") + FontSheetWriter::kSheetFile + "\"");
        } else if (line.rfind("char ", 0) == 0) {
            std::smatch m;
            if (std::regex_search(line, m, place))
                line = m.prefix().str() + m[1].str() + std::to_string(std::stoi(m[2]) + font.x) + m[3].str() +
                       std::to_string(std::stoi(m[4]) + font.y) + m.suffix().str();
        }
        out << line << "\n";
    }
    return out.str();
}

}  // namespace

bool FontSheetWriter::write(const std::string& dir) {
    std::vector<Font> fonts;
    for (const FontSpec& spec : kFonts) {
        Font f;
        f.fnt = spec.file;
        f.page = f.fnt.substr(0, f.fnt.rfind('.')) + ".png";
        f.text = readText(dir + f.fnt);
        measure(f);
        fonts.push_back(f);
    }
    // Tallest first usually packs best; the widest first or the largest
    // first where it does not: the first order that places every page wins.
    const int side = 2 * kSheetMaxSize;  // 2048 pixels in either set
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
        cairo_surface_t* page = cairo_image_surface_create_from_png((dir + f.page).c_str());
        if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s%s\n", dir.c_str(), f.page.c_str());
            ok = false;
        } else {
            cairo_set_source_surface(cr, page, f.x, f.y);
            cairo_rectangle(cr, f.x, f.y, f.usedWidth, f.usedHeight);
            cairo_fill(cr);
        }
        cairo_surface_destroy(page);
    }
    cairo_destroy(cr);
    if (ok && cairo_surface_write_to_png(sheet, (dir + kSheetFile).c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), kSheetFile);
        ok = false;
    }
    cairo_surface_destroy(sheet);
    if (!ok) return false;
    for (const Font& f : fonts) {
        if (!f.placed) continue;
        std::ofstream out(dir + f.fnt, std::ios::binary | std::ios::trunc);
        out << moved(f, width, height);
        if (!out.good()) {
            std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), f.fnt.c_str());
            return false;
        }
        std::error_code ec;
        std::filesystem::remove(dir + f.page, ec);
    }
    return true;
}

}  // namespace skykick::assetgen
