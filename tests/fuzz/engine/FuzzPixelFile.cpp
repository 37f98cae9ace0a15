// Any bytes as a fast picture file: read as the texture cache reads one for
// a PNG of the size its header names, and the pixels touched end to end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PixelFile;
    // The PNG's size the header names, so that the runs are read too.
    uint64_t pngBytes = 0;
    for (size_t i = 0; i < 8 && 16 + i < size; ++i) pngBytes |= uint64_t(data[16 + i]) << (8 * i);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::string why;
    if (PixelFile::decode(data, size, pngBytes, rgba, width, height, why) != PixelFile::Result::Loaded) return 0;
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) __builtin_trap();
    volatile uint8_t sum = 0;
    for (uint8_t p : rgba) sum = static_cast<uint8_t>(sum + p);
    return 0;
}
