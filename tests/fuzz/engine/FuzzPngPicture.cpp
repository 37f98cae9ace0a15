// Any bytes as a PNG picture: decoded as the texture cache does, and the
// pixels premultiplied and touched end to end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    std::string error;
    if (!image.initWithPngData(data, size, &error)) return 0;
    image.premultiplyAlpha();
    const auto& pixels = image.getData();
    if (pixels.size() != static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) * 4)
        __builtin_trap();
    volatile uint8_t sum = 0;
    for (uint8_t p : pixels) sum = static_cast<uint8_t>(sum + p);
    return 0;
}
