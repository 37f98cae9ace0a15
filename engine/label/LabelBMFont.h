#pragma once

#include <string>
#include <vector>

#include "engine/label/TextAlignment.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class BMFontConfiguration;
class Texture2D;

/// Text drawn from a bitmap font (AngelCode .fnt and its page picture), in
/// one draw call. UTF-8 text; '\n' breaks lines. With a width limit (points,
/// 0 = none) lines wrap at spaces; a word longer than the limit stays whole
/// on its line. Lines are aligned against the widest line. The content size
/// (widest line × lines × line height, points) follows every `setString`
/// at once. Colour and opacity tint every glyph. A label whose font cannot
/// be loaded keeps its text but draws nothing and has zero size.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               float width = 0.f, TextAlignment alignment = TextAlignment::Left,
                               const Vec2& imageOffset = Vec2());
    ~LabelBMFont() override;

    bool init() override;
    /// False when the font or its page picture cannot be loaded (the label
    /// is still usable and draws nothing). `imageOffset` shifts where the
    /// glyphs are read in the page picture (pixels).
    virtual bool initWithString(const std::string& text, const std::string& fntFile,
                                float width = 0.f, TextAlignment alignment = TextAlignment::Left,
                                const Vec2& imageOffset = Vec2());

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    virtual void setWidth(float width);
    float getWidth() const { return width_; }
    virtual void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }
    const std::string& getFntFile() const { return fntFile_; }
    Texture2D* getTexture() const { return texture_; }
    /// Number of glyph quads laid out (spaces included).
    size_t getGlyphCount() const { return quads_.size(); }
    /// The quad of glyph `i` in node points (for tests and effects).
    const Quad& getGlyphQuad(size_t i) const { return quads_.at(i); }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void layout();
    /// Colours the glyph quads from `firstQuad` on with the displayed colour
    /// and opacity (premultiplied).
    void applyColor(size_t firstQuad = 0);
    /// Logs, once a font, a character the font cannot draw.
    void noteMissingGlyph(uint32_t codepoint) const;

    std::string text_;
    std::string fntFile_;
    float width_ = 0.f;
    TextAlignment alignment_ = TextAlignment::Left;
    Vec2 imageOffset_;
    BMFontConfiguration* config_ = nullptr;
    Texture2D* texture_ = nullptr;
    std::vector<Quad> quads_;
    std::vector<uint16_t> indices_;
    // The glyph quads' box in the label's space, measured by layout().
    float boxMinX_ = 0.f, boxMinY_ = 0.f, boxMaxX_ = 0.f, boxMaxY_ = 0.f;
    // Scratch lists of layout(), kept so that relaying out allocates nothing.
    std::vector<uint32_t> codepoints_;
    std::vector<uint32_t> lineText_;
    std::vector<size_t> lineBegin_;
    std::vector<size_t> lineFirstQuad_;
    std::vector<float> lineWidths_;
    // A one-line text laid out left-aligned without a width: where the pen,
    // the right edge and the glyphs' box stood before each of its
    // codepoints (`laidText_`). The next text that starts the same way (a
    // score whose last digits change) is laid out from where they part: the
    // glyphs before it are the same quads.
    struct GlyphStop {
        float pen = 0.f, right = 0.f;
        uint32_t previous = 0;
        size_t quads = 0;
        float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    };
    std::vector<GlyphStop> stops_;
    std::vector<uint32_t> laidText_;
    // What the stops were laid out with; `resumable_` false: none kept.
    bool resumable_ = false;
    const BMFontConfiguration* laidFont_ = nullptr;
    float laidScale_ = 0.f, laidPageW_ = 0.f, laidPageH_ = 0.f;
    Vec2 laidImageOffset_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    Color4B appliedColor_{0, 0, 0, 0};
};

}  // namespace engine
