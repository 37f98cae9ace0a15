// Any bytes as a TrueType font file: opened by the rasteriser the TrueType
// labels use, and a line of text (with a wrap and a box) drawn with it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/label/TrueTypeRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        engine::setLogSink([](const std::string&) {});
        engine::setLogThreshold(engine::LogLevel::Error);
        char pattern[] = "/tmp/skykick-fuzz-font-XXXXXX";
        int fd = ::mkstemp(pattern);
        if (fd >= 0) ::close(fd);
        return std::string(pattern);
    }();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::TrueTypeRasterizer* fonts = engine::TrueTypeRasterizer::getInstance();
    fonts->forgetFont(path);
    engine::TrueTypeRasterizer::Bitmap bitmap;
    fonts->rasterize("Skykick 1 234 \xC3\xA4\xE2\x80\xA6", path, 24, 0, 0, engine::TextAlignment::Left,
                     engine::VerticalTextAlignment::Top, bitmap);
    fonts->rasterize("A long line that wraps", path, 13, 60, 80, engine::TextAlignment::Center,
                     engine::VerticalTextAlignment::Center, bitmap);
    return 0;
}
