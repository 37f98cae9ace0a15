/*
 * Draws each frame of the atlas table on a small canvas of its own, copies it into one large
 * canvas, and saves that picture with a property list beside it. Picture and list take their
 * rectangles from the same table and multiply them by the same scale, which is what keeps them in
 * agreement. The first failure ends the run: a frame without a painting leaves nothing written,
 * and a picture that cannot be saved leaves the list untouched.
 */
#include "tools/assetgen/AtlasWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/PicturePainter.h"
#include "tools/assetgen/ResourceTable.h"

namespace skykick::assetgen {

std::string AtlasWriter::plistText(int scale) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "    <key>frames</key>\n    <dict>\n";
    for (const FrameSpec& f : kAtlasFrames) {
        // The table's numbers are for scale 1: at scale 2 a frame at x 10 with width 40 is listed
        // at 20 with width 80.
        const int x = f.x * scale, y = f.y * scale, w = f.width * scale, h = f.height * scale;
        out << "        <key>" << f.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << x << "," << y << "},{" << w
            << "," << h << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << w << ","
            << h << "}}</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << w << "," << h
            << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n        <string>" << kAtlasPicture
        << "</string>\n"
        << "        <key>size</key>\n        <string>{" << kAtlasWidth * scale << ","
        << kAtlasHeight * scale << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << kAtlasPicture << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    return out.str();
}

bool AtlasWriter::write(const std::string& dir, int scale, const FontLibrary& fonts) {
    Canvas atlas(kAtlasWidth, kAtlasHeight, scale, &fonts);
    for (const FrameSpec& f : kAtlasFrames) {
        // A canvas per frame puts the painter's origin at the frame's corner and cuts off strokes
        // that would spill onto a neighbour.
        Canvas frame(f.width, f.height, scale, &fonts);
        if (!PicturePainter::paint(f.name, frame)) {
            std::fprintf(stderr, "assetgen: no picture for atlas frame %s\n", f.name);
            return false;
        }
        cairo_surface_flush(frame.surface());
        // Copy in device pixels: the frame is already drawn at this set's scale.
        cairo_t* cr = atlas.cr();
        cairo_save(cr);
        // The atlas context still carries the scale set by its constructor. Without this reset a
        // frame at x 10 would land at 40 instead of 20 at scale 2, and its pixels would be
        // enlarged.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, frame.surface(), f.x * scale, f.y * scale);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (!atlas.writePng(dir + kAtlasPicture)) return false;
    std::ofstream plist(dir + kAtlasPlist, std::ios::binary | std::ios::trunc);
    plist << plistText(scale);
    if (!plist.good()) {
        std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), kAtlasPlist);
        return false;
    }
    return true;
}

}  // namespace skykick::assetgen
