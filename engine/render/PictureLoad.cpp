/*
 * Turns a picture's path into premultiplied RGBA pixels, trying the fast file first and decoding
 * the PNG when that one is absent or damaged. Failures travel as fields of the returned value, so
 * a caller checks `usable` before it touches the pixels. The measuring variant builds on the plain
 * load, and the logging step later reads the same fields.
 */
#include "engine/render/PictureLoad.h"

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/Image.h"
#include "engine/render/PixelFile.h"

namespace engine {

namespace {
// No PNG the decoder accepts comes near this.
constexpr size_t kLargestPng = size_t(1) << 28;
}  // namespace

PictureLoad PictureLoad::load(const std::string& fullPath) {
    PictureLoad picture;
    switch (PixelFile::read(fullPath, picture.rgba, picture.width, picture.height, picture.fastFileProblem)) {
        case PixelFile::Result::Loaded: picture.usable = true; return picture;
        case PixelFile::Result::Absent:
        case PixelFile::Result::Damaged: break;
    }
    std::string png;
    if (readFileBounded(fullPath, kLargestPng, png) != ReadOutcome::Read) {
        picture.unreadable = true;
        return picture;
    }
    Image image;
    if (!image.initWithPngData(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &picture.pngError))
        return picture;
    // Swapping with a temporary gives the PNG's bytes back at once; `clear` could keep the
    // capacity.
    std::string().swap(png);
    image.premultiplyAlpha();
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    picture.rgba = std::move(image.getData());
    picture.usable = true;
    return picture;
}

PictureLoad PictureLoad::loadMeasured(const std::string& fullPath) {
    PictureLoad picture = load(fullPath);
    if (picture.usable) picture.opacity = std::make_unique<OpacityMap>(picture.rgba.data(), picture.width, picture.height);
    return picture;
}

void PictureLoad::logProblems(const std::string& fullPath) const {
    // Independent of the warnings below: a damaged fast file beside a PNG that does not decode
    // gives two lines.
    if (!fastFileProblem.empty())
        logWarning("TextureCache: %s is damaged (%s); the picture is decoded from its PNG instead",
                   PixelFile::pathFor(fullPath).c_str(), fastFileProblem.c_str());
    if (unreadable)
        logWarning("TextureCache: cannot read picture %s; it is drawn as nothing", fullPath.c_str());
    else if (!usable)
        logWarning("TextureCache: %s is not a usable PNG (%s); it is drawn as nothing", fullPath.c_str(),
                   pngError.c_str());
}

}  // namespace engine
