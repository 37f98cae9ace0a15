#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The fast form of a picture: its pixels exactly as a texture holds them
/// (RGBA, premultiplied alpha, top row first), so loading is one read with
/// no decoding and no premultiplying. The asset generator writes one beside
/// each PNG the game loads whole, "NAME.rgba" beside "NAME.png"; the PNG
/// stays the picture's source (for tools, tests and as the fallback).
///
/// The file is a 16-byte header, then `width * height * 4` bytes of pixels:
///
///     "SKRGBA1\n"  width (uint32, little endian)  height (uint32, little endian)
class PixelFile {
public:
    static constexpr char kMagic[8] = {'S', 'K', 'R', 'G', 'B', 'A', '1', '\n'};
    static constexpr size_t kHeaderSize = 16;
    static constexpr const char* kExtension = ".rgba";
    /// Largest width or height accepted when reading, pixels (as for a PNG).
    static constexpr int kMaxDimension = 8192;

    /// The fast file that stands for the PNG `pngPath` ("a/b.png" ->
    /// "a/b.rgba"); empty when the path does not end in ".png".
    static std::string pathFor(const std::string& pngPath) {
        const std::string png = ".png";
        if (pngPath.size() <= png.size() || pngPath.compare(pngPath.size() - png.size(), png.size(), png) != 0)
            return std::string();
        return pngPath.substr(0, pngPath.size() - png.size()) + kExtension;
    }

    /// The 16 header bytes for a picture of `width` x `height` pixels.
    static std::string header(int width, int height) {
        std::string bytes(kMagic, sizeof kMagic);
        for (uint32_t value : {uint32_t(width), uint32_t(height)})
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((value >> shift) & 0xff));
        return bytes;
    }

    enum class Result {
        Loaded,   ///< `rgba`, `width` and `height` hold the picture
        Absent,   ///< no fast file, or one older than its PNG: read the PNG
        Damaged,  ///< a fast file that cannot be used (`why` says how): read the PNG
    };
    /// Reads the fast file that stands for `pngPath` (a full path). It is
    /// used only while the PNG itself is there and not newer than it, so a
    /// picture changed or removed after generation is never shown stale.
    /// Thread-safe (touches nothing shared); does not log.
    static Result read(const std::string& pngPath, std::vector<uint8_t>& rgba, int& width, int& height,
                       std::string& why);

    /// Multiplies the colour channels by alpha, rounded to nearest: what the
    /// engine does to a decoded PNG, and so what a fast file must hold.
    static void premultiply(uint8_t* rgba, size_t bytes) {
        for (size_t i = 0; i + 3 < bytes; i += 4) {
            unsigned a = rgba[i + 3];
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
        }
    }
};

}  // namespace engine
