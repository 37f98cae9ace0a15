#pragma once

#include <string>

#include "engine/label/TextAlignment.h"
#include "engine/label/TextPage.h"
#include "engine/sprite/Sprite.h"

namespace engine {

/// Text rasterised with FreeType from a TrueType/OpenType font into a slot
/// of a shared text page (TextPage.h), so labels join into one draw call;
/// drawn as a sprite. Text too large for a page gets a texture of its own.
///
/// The font is a resource path ending in ".ttf"/".otf"; any other name (a
/// system font name such as "Thonburi", or an empty one) falls back to the
/// resource "fonts/markerfeltnormal.ttf" and then to DejaVu Sans. Size in
/// points. With a box (`dimensions`, points) the text wraps to the box width
/// and is placed in it by the two alignments, and the content size is the
/// box; without one the content size fits the text. Empty text gives an
/// empty label that draws nothing. White glyphs tinted by `setColor`.
/// A label takes its slot when it is first drawn, so one that is never
/// shown (the button of a dialog nobody opens) holds no page.
class LabelTTF : public Sprite {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlignment,
                            VerticalTextAlignment vAlignment = VerticalTextAlignment::Top);
    ~LabelTTF() override;

    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions = Size(),
                                TextAlignment hAlignment = TextAlignment::Center,
                                VerticalTextAlignment vAlignment = VerticalTextAlignment::Top);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    virtual void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    virtual void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    virtual void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    virtual void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return hAlignment_; }
    virtual void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return vAlignment_; }

    /// The font file actually used (after falling back), or empty when none.
    const std::string& getResolvedFontPath() const { return fontPath_; }

    /// Takes the text page's slot on the first draw.
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    /// Rasterises the text again and lays out the sprite.
    void updateTexture();
    /// Gives the text page's slot back.
    void releaseSlot();

    std::string text_;
    std::string fontName_;
    std::string fontPath_;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextAlignment hAlignment_ = TextAlignment::Center;
    VerticalTextAlignment vAlignment_ = VerticalTextAlignment::Top;
    // The page holding the text, and the text's place in it (pixels).
    RefPtr<TextPage> page_;
    Rect slot_;
    // The text's bitmap while it waits for its first draw (pixels).
    std::vector<uint8_t> waiting_;
    int waitingWidth_ = 0, waitingHeight_ = 0;
    float waitingScale_ = 1.f;
    void placeWaitingBitmap();
};

}  // namespace engine
