/*
 * Lays out and paints the picture sheets one after another, then writes their index. For each
 * sheet, the pictures that belong to it are sorted, given places in points by a Skyline, painted
 * on canvases of their own and copied over with their edges spread into the padding. The layout
 * must be complete before painting starts, because the canvas is sized from it. Index lines gather
 * in memory and reach the disk after the last sheet, so a sheet that fails leaves the index file
 * as it was.
 */
#include "tools/assetgen/SheetWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/PicturePainter.h"
#include "tools/assetgen/ResourceTable.h"
#include "tools/assetgen/SheetTable.h"
#include "tools/assetgen/Skyline.h"

namespace skykick::assetgen {

namespace {

struct Piece {
    const PictureSpec* picture;
    int x = 0, y = 0;  // points, the picture's own top-left corner
};

}  // namespace

bool SheetWriter::write(const std::string& dir, int scale, const FontLibrary& fonts) {
    std::ostringstream index;
    index << "# Pictures packed into sheets by skykick-assetgen; rectangles in points\n";
    for (const SheetSpec* sheet : kPictureSheets) {
        std::vector<Piece> pieces;
        // sheetFor returns a reference to one of the shared SheetSpec objects that kPictureSheets
        // points at, so comparing addresses tells the sheets apart.
        for (const PictureSpec& p : kPictures)
            if (p.wrap == Wrap::Clamp && !keepsOwnTexture(p.name) && &sheetFor(p.name) == sheet)
                pieces.push_back({&p});
        // Skyline packs best when fed tallest first. The stable sort keeps pictures of equal
        // height in table order, so the layout does not depend on the library's sort.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.picture->height > b.picture->height; });
        Skyline skyline(kSheetMaxSize);
        std::vector<Piece> placed;
        for (Piece& piece : pieces) {
            const int pad = kSheetPadding;
            int x = 0, y = 0;
            // A picture that does not fit stays a file of its own only.
            if (!skyline.place(piece.picture->width + 2 * pad, piece.picture->height + 2 * pad, kSheetMaxSize, x, y))
                continue;
            // The place found includes the padding, so the picture itself starts further in: 360 x
            // 880 reserves 364 x 884, and at 0, 0 its corner is 2, 2.
            piece.x = x + pad;
            piece.y = y + pad;
            placed.push_back(piece);
        }
        if (placed.empty()) continue;
        // A square of white for untextured colours drawn with the sheet.
        int whiteX = 0, whiteY = 0;
        if (!skyline.place(kSheetWhiteSize + 2 * kSheetPadding, kSheetWhiteSize + 2 * kSheetPadding, kSheetMaxSize,
                           whiteX, whiteY)) {
            std::fprintf(stderr, "assetgen: no room for the white square in %s\n", sheet->file);
            return false;
        }
        whiteX += kSheetPadding;
        whiteY += kSheetPadding;
        // The sheet is only as wide as its rightmost content plus padding, not the full
        // kSheetMaxSize the skyline worked with.
        int width = whiteX + kSheetWhiteSize + kSheetPadding;
        for (const Piece& p : placed) width = std::max(width, p.x + p.picture->width + kSheetPadding);
        const int height = skyline.height();

        Canvas canvas(width, height, scale, &fonts);
        index << "sheet " << sheet->file << " " << width << " " << height << "\n";
        for (const Piece& p : placed) {
            Canvas picture(p.picture->width, p.picture->height, scale, &fonts);
            if (!PicturePainter::paint(p.picture->name, picture)) {
                std::fprintf(stderr, "assetgen: no painter for %s\n", p.picture->name);
                return false;
            }
            cairo_surface_flush(picture.surface());
            // In device pixels; the edge pixels spread into the padding.
            cairo_t* cr = canvas.cr();
            cairo_save(cr);
            // Positions below are already multiplied by scale, so the canvas's own transform must
            // not apply again. It is reset before the source is set, because cairo fixes a pattern
            // to the transform current at that moment.
            cairo_identity_matrix(cr);
            const double x = p.x * scale, y = p.y * scale, pad = kSheetPadding * scale;
            cairo_set_source_surface(cr, picture.surface(), x, y);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_rectangle(cr, x - pad, y - pad, p.picture->width * scale + 2 * pad,
                            p.picture->height * scale + 2 * pad);
            // SOURCE copies alpha as it is instead of blending, so transparent edges spread
            // unchanged.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_fill(cr);
            cairo_restore(cr);
            index << p.picture->name << " " << p.x << " " << p.y << " " << p.picture->width << " "
                  << p.picture->height << "\n";
        }
        {
            // White through its padding, so filtering anywhere inside reads white.
            cairo_t* cr = canvas.cr();
            cairo_save(cr);
            cairo_identity_matrix(cr);
            const double pad = kSheetPadding * scale;
            // At scale 2 this fills 12 x 12 pixels: 4 of white and 4 of padding on either side.
            cairo_rectangle(cr, whiteX * scale - pad, whiteY * scale - pad, kSheetWhiteSize * scale + 2 * pad,
                            kSheetWhiteSize * scale + 2 * pad);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_fill(cr);
            cairo_restore(cr);
            index << "white " << whiteX << " " << whiteY << " " << kSheetWhiteSize << " " << kSheetWhiteSize << "\n";
        }
        if (!canvas.writePng(dir + sheet->file)) return false;
    }
    std::ofstream out(dir + kSheetIndex, std::ios::binary | std::ios::trunc);
    out << index.str();
    if (!out.good()) {
        std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), kSheetIndex);
        return false;
    }
    return true;
}

}  // namespace skykick::assetgen
