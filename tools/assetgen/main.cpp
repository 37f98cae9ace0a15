// skykick-assetgen: draws every resource the game loads into a folder, the
// normal set at its root and the high-definition set under hd/.
//
//   skykick-assetgen --out DIR [--fonts DIR]
//
// Nothing is downloaded: pictures are drawn with cairo, bitmap fonts are
// rasterised with FreeType from the system's free fonts (default folder
// /usr/share/fonts), and sounds are synthesised from oscillators, noise,
// envelopes and filters.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/assetgen/AtlasWriter.h"
#include "tools/assetgen/BitmapFontWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/FontLibrary.h"
#include "tools/assetgen/FontSheetWriter.h"
#include "tools/assetgen/IconWriter.h"
#include "tools/assetgen/PicturePainter.h"
#include "tools/assetgen/PixelFileWriter.h"
#include "tools/assetgen/ResourceTable.h"
#include "tools/assetgen/SheetWriter.h"
#include "tools/assetgen/SoundPainter.h"
#include "tools/assetgen/Synth.h"
#include "tools/assetgen/TextFileWriter.h"

namespace fs = std::filesystem;
using namespace skykick::assetgen;

namespace {

// The application's icon, by the name the desktop entry gives it.
const char* const kIconDirectory = "icons";
const char* const kIconName = "com.korvanta.skykick";

int usage() {
    std::fprintf(stderr, "usage: skykick-assetgen --out DIR [--fonts DIR]\n");
    return 2;
}

bool writeSet(const std::string& dir, int scale, const FontLibrary& fonts) {
    for (const PictureSpec& p : kPictures) {
        if (std::strcmp(p.name, kAtlasPicture) == 0) continue;  // written with its plist
        Canvas canvas(p.width, p.height, scale, &fonts);
        if (!PicturePainter::paint(p.name, canvas)) {
            std::fprintf(stderr, "assetgen: no painter for %s\n", p.name);
            return false;
        }
        if (!canvas.writePng(dir + p.name)) return false;
    }
    if (!AtlasWriter::write(dir, scale, fonts)) return false;
    if (!SheetWriter::write(dir, scale, fonts)) return false;
    for (const FontSpec& f : kFonts)
        if (!BitmapFontWriter::write(dir, f, scale, fonts)) return false;
    if (!FontSheetWriter::write(dir, scale)) return false;
    return PixelFileWriter::write(dir);
}

bool writeSounds(const std::string& dir) {
    for (const SoundSpec& s : kSounds) {
        synth::Buffer buffer;
        if (!SoundPainter::paint(s.name, s.seconds, buffer)) {
            std::fprintf(stderr, "assetgen: no painter for %s\n", s.name);
            return false;
        }
        if (!synth::writeWav(dir + s.name, buffer)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string fontRoot = "/usr/share/fonts";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--fonts" && i + 1 < argc)
            fontRoot = argv[++i];
        else
            return usage();
    }
    if (out.empty()) return usage();
    if (out.back() != '/') out += '/';

    FontLibrary fonts;
    if (!fonts.load(fontRoot)) return 1;

    std::error_code ec;
    const std::string hd = out + kHdDirectory + "/";
    fs::create_directories(hd, ec);
    fs::create_directories(out + "fonts", ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    if (!writeSet(out, 1, fonts) || !writeSet(hd, kHdScale, fonts)) return 1;
    if (!TextFileWriter::write(out)) return 1;
    if (!writeSounds(out)) return 1;
    // Not loaded by the game: the desktop install takes them for the icon theme.
    if (!IconWriter::write(out + kIconDirectory + "/", kIconName, fonts)) return 1;
    fs::copy_file(fonts.path(FontRole::Marker), out + kTrueTypeFont,
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", fonts.path(FontRole::Marker).c_str(),
                     ec.message().c_str());
        return 1;
    }
    return 0;
}
