#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The fast form of a picture: its pixels exactly as a texture holds them
/// (RGBA, premultiplied alpha, top row first), so loading is one read and a
/// copy, with no decoding and no premultiplying. The asset generator writes
/// one beside each PNG the game loads whole, "NAME.rgba" beside "NAME.png";
/// the PNG stays the picture's source (for tools, tests and as the fallback).
///
/// The file is a 24-byte header, then runs that cover the pixels in order
/// (every number little endian):
///
///     "SKRGBA3\n"  width (uint32)  height (uint32)  size of its PNG in bytes (uint64)
///     { clear (uint32)  drawn (uint32)  drawn * 4 bytes of pixels } ...
///
/// `clear` pixels of all zeros (fully transparent), then `drawn` pixels
/// given as they are. The runs cover exactly `width * height` pixels and
/// the file ends there. Sheets are about half clear, so this halves their
/// size at no cost in reading. The PNG's size ties the fast file to the
/// picture it was made from: once the PNG is drawn again (or damaged) the
/// sizes differ and the PNG is read, however the files were copied.
class PixelFile {
public:
    static constexpr char kMagic[8] = {'S', 'K', 'R', 'G', 'B', 'A', '3', '\n'};
    static constexpr size_t kHeaderSize = 24;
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

    /// The header for a picture of `width` x `height` pixels made from a PNG
    /// of `pngBytes` bytes.
    static std::string header(int width, int height, uint64_t pngBytes) {
        std::string bytes(kMagic, sizeof kMagic);
        appendWord(bytes, uint32_t(width));
        appendWord(bytes, uint32_t(height));
        appendWord(bytes, uint32_t(pngBytes));
        appendWord(bytes, uint32_t(pngBytes >> 32));
        return bytes;
    }
    /// The runs that follow the header, for `pixels` RGBA pixels.
    static std::string runs(const uint8_t* rgba, size_t pixels) {
        // A clear run shorter than this costs more than it saves.
        constexpr size_t kShortestClearRun = 4;
        auto clear = [rgba](size_t i) {
            const uint8_t* p = rgba + i * 4;
            return (p[0] | p[1] | p[2] | p[3]) == 0;
        };
        auto clearRunAt = [&](size_t i) {
            size_t n = 0;
            while (i + n < pixels && clear(i + n)) ++n;
            return n;
        };
        std::string bytes;
        size_t at = 0;
        while (at < pixels) {
            size_t cleared = clearRunAt(at);
            size_t drawn = 0;
            while (at + cleared + drawn < pixels && clearRunAt(at + cleared + drawn) < kShortestClearRun) ++drawn;
            appendWord(bytes, uint32_t(cleared));
            appendWord(bytes, uint32_t(drawn));
            bytes.append(reinterpret_cast<const char*>(rgba + (at + cleared) * 4), drawn * 4);
            at += cleared + drawn;
        }
        return bytes;
    }

    enum class Result {
        Loaded,   ///< `rgba`, `width` and `height` hold the picture
        Absent,   ///< no fast file, or one made from another PNG: read the PNG
        Damaged,  ///< a fast file that cannot be used (`why` says how): read the PNG
    };
    /// Reads the fast file that stands for `pngPath` (a full path). It is
    /// used only while the PNG itself is there with the size the fast file
    /// was made from, so a picture changed or removed after generation is
    /// never shown stale.
    /// Thread-safe (touches nothing shared); does not log.
    static Result read(const std::string& pngPath, std::vector<uint8_t>& rgba, int& width, int& height,
                       std::string& why);
    /// The same for a fast file's `size` bytes held in memory, made for a
    /// PNG of `pngBytes` bytes.
    static Result decode(const uint8_t* bytes, size_t size, uint64_t pngBytes, std::vector<uint8_t>& rgba,
                         int& width, int& height, std::string& why);

    /// Multiplies the colour channels by alpha, rounded to nearest: what the
    /// engine does to a decoded PNG, and so what a fast file must hold.
    static void premultiply(uint8_t* rgba, size_t bytes) {
        for (size_t i = 0; i + 3 < bytes; i += 4) {
            unsigned a = rgba[i + 3];
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
        }
    }

private:
    static void appendWord(std::string& bytes, uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((value >> shift) & 0xff));
    }
};

}  // namespace engine
