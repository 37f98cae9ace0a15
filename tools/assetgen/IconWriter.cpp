#include "tools/assetgen/IconWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/PicturePainter.h"

namespace skykick::assetgen {

namespace {
// The sizes desktops ask an icon theme for.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
}  // namespace

bool IconWriter::write(const std::string& dir, const std::string& name, const FontLibrary& fonts) {
    for (int size : kIconSizes) {
        const std::string folder =
            dir + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s: %s\n", folder.c_str(),
                         ec.message().c_str());
            return false;
        }
        // The ball fills its picture whatever the size, so it is drawn, not scaled.
        Canvas canvas(size, size, 1, &fonts);
        if (!PicturePainter::paint("ball.png", canvas) || !canvas.writePng(folder + name + ".png"))
            return false;
    }
    return true;
}

}  // namespace skykick::assetgen
