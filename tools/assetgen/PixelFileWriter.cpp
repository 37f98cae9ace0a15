/*
 * Turns a set's finished PNGs into premultiplied pixel files that need no PNG decoding. The
 * directory walk filters out pictures that are drawn from a sheet, then each remaining PNG is
 * decoded, premultiplied, encoded and written. The PNGs must be final beforehand, because each
 * one's byte size goes into its pixel file's header.
 */
#include "tools/assetgen/PixelFileWriter.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/render/PixelFile.h"
#include "tools/assetgen/ResourceTable.h"
#include "tools/assetgen/SheetTable.h"

namespace skykick::assetgen {

namespace {

// Drawn from a sheet by the game, never loaded whole.
bool isPacked(const std::string& file) {
    for (const PictureSpec& p : kPictures)
        if (file == p.name) return p.wrap == Wrap::Clamp && !keepsOwnTexture(p.name);
    // A name missing from the table, such as a sheet's or font page's, counts as loaded whole and
    // so gets a fast file.
    return false;
}

// The PNG decoded to straight RGBA as the game's decoder does (libpng's
// simplified reader), then premultiplied with the game's rounding.
bool writeFastFile(const std::string& pngPath) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, pngPath.c_str())) {
        std::fprintf(stderr, "assetgen: cannot read %s back: %s\n", pngPath.c_str(), image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // The size macro depends on the format, so that is set first: a 48 x 48 picture takes 48 * 48
    // * 4 = 9216 bytes.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "assetgen: cannot decode %s: %s\n", pngPath.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    engine::PixelFile::premultiply(pixels.data(), pixels.size());
    const std::string path = engine::PixelFile::pathFor(pngPath);
    std::error_code ec;
    const uintmax_t pngBytes = std::filesystem::file_size(pngPath, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot measure %s: %s\n", pngPath.c_str(), ec.message().c_str());
        return false;
    }
    // The run encoder takes a count of pixels, not bytes: 9216 / 4 = 2304.
    const std::string bytes = engine::PixelFile::header(int(image.width), int(image.height), pngBytes) +
                              engine::PixelFile::runs(pixels.data(), pixels.size() / 4);
    FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Buffered bytes may reach the disk only on close, so a failure there also counts as a failed
    // write.
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

bool PixelFileWriter::write(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".png" || isPacked(name)) continue;
        // The first failure ends the walk; files already written stay.
        if (!writeFastFile(dir + name)) return false;
    }
    if (ec) std::fprintf(stderr, "assetgen: cannot list %s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

}  // namespace skykick::assetgen
