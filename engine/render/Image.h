#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Decoded pixels and the codecs the engine uses: PNG (libpng) in and out,
/// JPEG (libjpeg) out. Pixels are RGBA, rows from the top. No GL.
class Image {
public:
    /// Largest width or height accepted when decoding, pixels.
    static constexpr int kMaxDimension = 8192;

    /// Decodes a PNG held in memory; false (with a reason in `error`) for
    /// damaged or oversized data. Straight alpha.
    bool initWithPngData(const uint8_t* data, size_t size, std::string* error = nullptr);
    /// Pixels given directly (`width * height * 4` bytes).
    bool initWithRgba(std::vector<uint8_t> rgba, int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getData() const { return data_; }
    std::vector<uint8_t>& getData() { return data_; }

    /// Multiplies the colour channels by alpha (what the engine's textures hold).
    void premultiplyAlpha();

    /// Writes a PNG / a JPEG (quality 0–100, alpha dropped) to `path`.
    bool saveToPng(const std::string& path) const;
    bool saveToJpeg(const std::string& path, int quality = 90) const;

private:
    std::vector<uint8_t> data_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
