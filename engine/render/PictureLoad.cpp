#include "engine/render/PictureLoad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PixelFile.h"

namespace engine {

namespace {

// The whole of a regular file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        out.resize(size_t(info.st_size));
        size_t done = 0;
        while (ok && done < out.size()) {
            ssize_t n = read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += size_t(n);
        }
    }
    close(fd);
    return ok;
}

}  // namespace

PictureLoad PictureLoad::load(const std::string& fullPath) {
    PictureLoad picture;
    switch (PixelFile::read(fullPath, picture.rgba, picture.width, picture.height, picture.fastFileProblem)) {
        case PixelFile::Result::Loaded: picture.usable = true; return picture;
        case PixelFile::Result::Absent:
        case PixelFile::Result::Damaged: break;
    }
    std::vector<uint8_t> png;
    if (!readWholeFile(fullPath, png)) {
        picture.unreadable = true;
        return picture;
    }
    Image image;
    if (!image.initWithPngData(png.data(), png.size(), &picture.pngError)) return picture;
    std::vector<uint8_t>().swap(png);
    image.premultiplyAlpha();
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    picture.rgba = std::move(image.getData());
    picture.usable = true;
    return picture;
}

void PictureLoad::logProblems(const std::string& fullPath) const {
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
