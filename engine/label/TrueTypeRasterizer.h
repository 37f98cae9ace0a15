#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/label/TextAlignment.h"

namespace engine {

/// Renders UTF-8 text with FreeType into white, premultiplied RGBA pixels.
/// Faces are opened once per font file and kept. A process-wide singleton;
/// main thread.
class TrueTypeRasterizer {
public:
    /// Font files tried, in order, when a font name is not a usable file.
    static constexpr const char* kFallbackFontResource = "fonts/markerfeltnormal.ttf";
    static constexpr const char* kSystemFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static TrueTypeRasterizer* getInstance();

    /// The font file to use for `fontName`: the resource itself when it is a
    /// readable .ttf/.otf, else the fallbacks; empty when none opens.
    std::string resolveFont(const std::string& fontName);

    struct Bitmap {
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
    };
    /// Lays out `text` at `pixelSize` (wrapped to `boxWidth` pixels when
    /// above 0) and draws it into a bitmap of the box (when both box sides
    /// are above 0) or of the text's own size. False for empty text or an
    /// unusable font.
    bool rasterize(const std::string& text, const std::string& fontPath, int pixelSize, int boxWidth,
                   int boxHeight, TextAlignment hAlignment, VerticalTextAlignment vAlignment, Bitmap& out);

    /// Closes the font opened from `path` (or the failure remembered for
    /// it), so the file is opened again at its next use.
    void forgetFont(const std::string& path);

private:
    TrueTypeRasterizer();
    void* faceFor(const std::string& path);
    void* library_ = nullptr;
    std::map<std::string, void*> faces_;
    std::set<std::string> missingFonts_;  // named font files found missing (logged once)
};

}  // namespace engine
