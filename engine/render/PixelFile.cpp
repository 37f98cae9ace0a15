/*
 * Reads a picture's fast file and unpacks its runs into a full RGBA buffer. The file stage checks
 * the PNG, the descriptor and the length, then passes the bytes to the decoder, which also works
 * on memory alone. The decoder walks the runs twice, first to prove that they fit and then to copy
 * them. Both stages report trouble through the result and a reason text.
 */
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

// One `read` may return fewer bytes than asked, so it repeats until all have come. An interrupted
// call is tried again; end of file before the last byte counts as failure.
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
    // Every pixel drawn, each in a run of its own, is the longest a file can be.
    const size_t longest = kHeaderSize + size_t(kMaxDimension) * size_t(kMaxDimension) * 12;
    if (size_t(fast.st_size) > longest) {
        why = "longer than any picture's";
        return Result::Damaged;
    }
    std::vector<uint8_t> bytes(size_t(fast.st_size));
    if (!readFully(file.fd, bytes.data(), bytes.size())) {
        why = "cut short";
        return Result::Damaged;
    }
    return decode(bytes.data(), bytes.size(), uint64_t(png.st_size), rgba, width, height, why);
}

PixelFile::Result PixelFile::decode(const uint8_t* bytes, size_t size, uint64_t pngBytes, std::vector<uint8_t>& rgba,
                                    int& width, int& height, std::string& why) {
    if (size < kHeaderSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        why = "no pixel file header";
        return Result::Damaged;
    }
    // A picture drawn again (or damaged) after its fast file was made wins.
    const uint64_t madeFrom = uint64_t(littleEndian(bytes + 16)) | uint64_t(littleEndian(bytes + 20)) << 32;
    // Tested before the dimensions and runs, so a fast file made from a PNG of another size is
    // passed over as absent, with no reason given.
    if (madeFrom != pngBytes) return Result::Absent;
    const uint32_t w = littleEndian(bytes + 8), h = littleEndian(bytes + 12);
    if (w == 0 || h == 0 || w > uint32_t(kMaxDimension) || h > uint32_t(kMaxDimension)) {
        why = "size out of range";
        return Result::Damaged;
    }
    const size_t pixelCount = size_t(w) * size_t(h);
    const uint8_t* body = bytes + kHeaderSize;
    const size_t bodySize = size - kHeaderSize;
    // A run holding one drawn pixel takes 8 bytes of counts and 4 of colour, hence 12 a pixel: a
    // 2x2 picture allows a body of at most 48 bytes.
    if (bodySize > pixelCount * 12) {
        why = "longer than " + std::to_string(w) + "x" + std::to_string(h) + " pixels can be";
        return Result::Damaged;
    }
    // The runs are checked first, so a damaged file costs no picture-sized buffer.
    size_t at = 0, filled = 0;
    while (at < bodySize) {
        if (bodySize - at < 8) {
            why = "a run is cut short";
            return Result::Damaged;
        }
        const size_t clear = littleEndian(body + at), drawn = littleEndian(body + at + 4);
        at += 8;
        // Each test subtracts from what is left, and the order keeps the second from wrapping
        // below zero. With 10 pixels and 6 filled, a clear count of 3 passes and leaves room for 1
        // drawn pixel.
        if (clear > pixelCount - filled || drawn > pixelCount - filled - clear || drawn * 4 > bodySize - at) {
            why = "its runs do not fit " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
            return Result::Damaged;
        }
        filled += clear + drawn;
        at += drawn * 4;
    }
    if (filled != pixelCount) {
        why = "its runs cover " + std::to_string(filled) + " of " + std::to_string(pixelCount) + " pixels";
        return Result::Damaged;
    }
    // Clear runs stay as the new buffer's zeros; drawn runs are copied.
    std::vector<uint8_t> pixels(pixelCount * 4);
    at = 0;
    filled = 0;
    // Reads the counts again without checks, relying on the first pass having accepted these same
    // bytes.
    while (at < bodySize) {
        const size_t clear = littleEndian(body + at), drawn = littleEndian(body + at + 4);
        filled += clear;
        std::memcpy(&pixels[filled * 4], body + at + 8, drawn * 4);
        filled += drawn;
        at += 8 + drawn * 4;
    }
    // The outputs are set only here, so a failed decode leaves the caller's values as they were.
    rgba = std::move(pixels);
    width = int(w);
    height = int(h);
    return Result::Loaded;
}

}  // namespace engine
