#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// One glyph of a bitmap font, in pixels of the font's page picture.
struct BMFontGlyph {
    uint32_t id = 0;
    Rect rect;          ///< where the glyph lies in the page (y down)
    float xOffset = 0;  ///< from the pen to the glyph's left edge
    float yOffset = 0;  ///< from the line's top to the glyph's top edge
    float xAdvance = 0; ///< pen movement after the glyph
};

/// A glyph measured for a label: its quad's edges from the pen and from the
/// line's top and its pen movement, in points, and its texture coordinates
/// on the label's page (see `BMFontConfiguration::place`).
struct BMFontGlyphPlace {
    const BMFontGlyph* glyph = nullptr;
    float left = 0, down = 0, width = 0, height = 0;
    float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    float advance = 0;
};

/// The description of an AngelCode bitmap font (text ".fnt"): line height,
/// base line, the page picture and the glyphs with kerning. Values are in
/// pixels of the page picture. Loaded once per file and kept
/// (`configurationFor`). Reference counted; main thread.
class BMFontConfiguration : public Ref {
public:
    /// The cached description of the font file `fntFile` (a resource name),
    /// loaded on first use; nullptr (and a log line) when the file is
    /// missing or not a usable font description.
    static BMFontConfiguration* configurationFor(const std::string& fntFile);
    /// Drops every cached description.
    static void purgeCache();

    /// Parses a description held in memory; nullptr when it has no common
    /// line, no page or no glyph. Never reads outside `data`.
    static BMFontConfiguration* createWithData(const char* data, size_t size);

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    /// The page picture's file name as written in the description.
    const std::string& getPageFile() const { return pageFile_; }
    /// The page picture's resource path (next to the .fnt), set when loaded from a file.
    const std::string& getPagePath() const { return pagePath_; }
    const BMFontGlyph* glyph(uint32_t id) const;
    float kerning(uint32_t first, uint32_t second) const;
    size_t getGlyphCount() const { return glyphs_.size(); }
    /// Glyph `id` measured for a label at content scale `scale` whose page
    /// picture is `pageW` × `pageH` pixels with the font's glyphs at
    /// `offset` in it; nullptr without the glyph. The ASCII glyphs' measures
    /// are kept for the last scale and page asked for (a score relaid out
    /// every frame divides nothing); the pointer holds until the next call.
    const BMFontGlyphPlace* place(uint32_t id, float scale, float pageW, float pageH, const Vec2& offset) const;

private:
    BMFontConfiguration() = default;
    bool parse(const char* data, size_t size);
    float lineHeight_ = 0;
    float base_ = 0;
    std::string pageFile_;
    std::string pagePath_;
    std::unordered_map<uint32_t, BMFontGlyph> glyphs_;
    std::map<uint64_t, float> kerning_;
    static constexpr uint32_t kAsciiGlyphs = 128;
    const BMFontGlyph* ascii_[kAsciiGlyphs] = {};
    // place()'s measures of the ASCII glyphs (known_ says which) for the
    // scale, page size and offset in placeKey_.
    mutable BMFontGlyphPlace asciiPlaces_[kAsciiGlyphs];
    mutable bool known_[kAsciiGlyphs] = {};
    mutable float placeKey_[5] = {};
    mutable BMFontGlyphPlace otherPlace_;
};

}  // namespace engine
