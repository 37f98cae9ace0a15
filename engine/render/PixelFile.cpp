#include "engine/render/PixelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

bool notOlder(const struct stat& a, const struct stat& b) {
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec >= b.st_mtim.tv_nsec;
}

bool readFully(int fd, uint8_t* into, size_t bytes) {
    while (bytes > 0) {
        ssize_t n = ::read(fd, into, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        into += n;
        bytes -= size_t(n);
    }
    return true;
}

uint32_t littleEndian(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

PixelFile::Result PixelFile::read(const std::string& pngPath, std::vector<uint8_t>& rgba, int& width, int& height,
                                  std::string& why) {
    const std::string path = pathFor(pngPath);
    struct stat png {};
    if (path.empty() || stat(pngPath.c_str(), &png) != 0 || !S_ISREG(png.st_mode)) return Result::Absent;
    Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT) return Result::Absent;
        why = std::strerror(errno);
        return Result::Damaged;
    }
    struct stat fast {};
    if (fstat(file.fd, &fast) != 0 || !S_ISREG(fast.st_mode)) {
        why = "not a file";
        return Result::Damaged;
    }
    // A picture drawn again after its fast file was written wins.
    if (!notOlder(fast, png)) return Result::Absent;
    uint8_t head[kHeaderSize];
    if (size_t(fast.st_size) < kHeaderSize || !readFully(file.fd, head, kHeaderSize) ||
        std::memcmp(head, kMagic, sizeof kMagic) != 0) {
        why = "no pixel file header";
        return Result::Damaged;
    }
    const uint32_t w = littleEndian(head + 8), h = littleEndian(head + 12);
    if (w == 0 || h == 0 || w > uint32_t(kMaxDimension) || h > uint32_t(kMaxDimension)) {
        why = "size out of range";
        return Result::Damaged;
    }
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (size_t(fast.st_size) != kHeaderSize + bytes) {
        why = "holds " + std::to_string(fast.st_size) + " bytes, not " + std::to_string(kHeaderSize + bytes) +
              " for " + std::to_string(w) + "x" + std::to_string(h);
        return Result::Damaged;
    }
    std::vector<uint8_t> pixels(bytes);
    if (!readFully(file.fd, pixels.data(), bytes)) {
        why = "cut short";
        return Result::Damaged;
    }
    rgba = std::move(pixels);
    width = int(w);
    height = int(h);
    return Result::Loaded;
}

}  // namespace engine
