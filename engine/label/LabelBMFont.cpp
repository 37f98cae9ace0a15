#include "engine/label/LabelBMFont.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/label/Utf8.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// 16-bit indices: at most this many glyph quads in one label.
constexpr size_t kMaxGlyphQuads = 16384;
}  // namespace

LabelBMFont* LabelBMFont::create() {
    LabelBMFont* l = new LabelBMFont();
    l->init();
    l->autorelease();
    return l;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment, const Vec2& imageOffset) {
    // A label whose font is unusable is still handed back: it draws nothing.
    LabelBMFont* l = new LabelBMFont();
    l->initWithString(text, fntFile, width, alignment, imageOffset);
    l->autorelease();
    return l;
}

LabelBMFont::~LabelBMFont() {
    releaseAndNull(config_);
    releaseAndNull(texture_);
}

bool LabelBMFont::init() { return initWithString("", "", 0.f, TextAlignment::Left, Vec2()); }

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment, const Vec2& imageOffset) {
    Node::init();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fntFile_ = fntFile;
    width_ = width;
    alignment_ = alignment;
    imageOffset_ = imageOffset;
    releaseAndNull(config_);
    releaseAndNull(texture_);
    bool ok = true;
    if (!fntFile.empty()) {
        BMFontConfiguration* config = BMFontConfiguration::configurationFor(fntFile);
        Texture2D* texture = config ? TextureCache::getInstance()->addImage(config->getPagePath()) : nullptr;
        // A page picture that cannot be loaded was logged by the texture cache.
        if (config && texture) {
            assignRetained(config_, config);
            assignRetained(texture_, texture);
        } else {
            ok = false;
        }
    }
    layout();
    return ok && !fntFile.empty();
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_ && !quads_.empty()) return;
    text_ = text;
    layout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    layout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void LabelBMFont::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    applyColor();
}

void LabelBMFont::setColor(const Color3B& color) {
    Node::setColor(color);
    applyColor();
}

void LabelBMFont::layout() {
    if (!config_ || !texture_) {
        quads_.clear();
        resumable_ = false;
        setContentSize(Size());
        return;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    const BMFontConfiguration& font = *config_;
    // The scratch lists are members: a label set every frame lays out
    // without touching the heap once they have held a text as long.
    decodeUtf8(text_, codepoints_);
    const std::vector<uint32_t>& text = codepoints_;

    const float pageW = float(texture_->getPixelsWide()), pageH = float(texture_->getPixelsHigh());
    // Without kerning, (advance + 0) / scale is the advance the place keeps.
    auto advanceOf = [&](uint32_t cp, uint32_t previous) {
        const float kern = font.kerning(previous, cp);
        if (kern == 0.f) {
            const BMFontGlyphPlace* g = font.place(cp, scale, pageW, pageH, imageOffset_);
            return g ? g->advance : 0.f;
        }
        const BMFontGlyph* g = font.glyph(cp);
        return g ? (g->xAdvance + kern) / scale : 0.f;
    };

    // Break into lines: at '\n', and at spaces once a word would pass the
    // width. The lines lie one after another in lineText_; line l starts at
    // lineBegin_[l].
    lineText_.clear();
    lineBegin_.assign(1, 0);
    auto lineLength = [&]() { return lineText_.size() - lineBegin_.back(); };
    const float limit = width_ > 0.f ? width_ : 0.f;
    // Without a width and a line break the text is its one line as it
    // stands; left-aligned, no glyph moves once placed.
    const bool oneLine = limit == 0.f && alignment_ == TextAlignment::Left &&
                         std::find(text.begin(), text.end(), uint32_t('\n')) == text.end();
    size_t from = 0;
    if (oneLine && resumable_ && laidFont_ == &font && laidScale_ == scale && laidPageW_ == pageW &&
        laidPageH_ == pageH && laidImageOffset_ == imageOffset_) {
        const size_t most = std::min(text.size(), laidText_.size());
        while (from < most && text[from] == laidText_[from]) ++from;
    }
    resumable_ = false;
    float lineWidth = 0.f;
    size_t i = 0;
    if (oneLine) {
        lineText_.assign(text.begin(), text.end());
        i = text.size();
    }
    while (i < text.size()) {
        if (text[i] == '\n') {
            lineBegin_.push_back(lineText_.size());
            lineWidth = 0.f;
            ++i;
            continue;
        }
        size_t wordEnd = i;
        while (wordEnd < text.size() && text[wordEnd] != ' ' && text[wordEnd] != '\n') ++wordEnd;
        if (wordEnd == i) {  // a space
            lineText_.push_back(' ');
            if (limit > 0.f) lineWidth += advanceOf(' ', lineLength() > 1 ? lineText_[lineText_.size() - 2] : 0);
            ++i;
            continue;
        }
        // Widths only decide where a line breaks: a label without a width
        // measures nothing here.
        float wordWidth = 0.f;
        uint32_t previous = lineLength() == 0 ? 0 : lineText_.back();
        for (size_t k = i; limit > 0.f && k < wordEnd; ++k) {
            wordWidth += advanceOf(text[k], previous);
            previous = text[k];
        }
        if (limit > 0.f && lineWidth > 0.f && lineWidth + wordWidth > limit) {
            // The spaces before the break stay behind.
            while (lineLength() > 0 && lineText_.back() == ' ') lineText_.pop_back();
            lineBegin_.push_back(lineText_.size());
            lineWidth = 0.f;
            wordWidth = 0.f;
            previous = 0;
            for (size_t k = i; k < wordEnd; ++k) {
                wordWidth += advanceOf(text[k], previous);
                previous = text[k];
            }
        }
        lineText_.insert(lineText_.end(), text.begin() + long(i), text.begin() + long(wordEnd));
        lineWidth += wordWidth;
        i = wordEnd;
    }
    const size_t lineCount = lineBegin_.size();
    auto lineEnd = [&](size_t l) { return l + 1 < lineCount ? lineBegin_[l + 1] : lineText_.size(); };

    const float lineHeight = font.getLineHeight() / scale;
    lineWidths_.assign(lineCount, 0.f);
    lineFirstQuad_.assign(lineCount, 0);
    float widest = 0.f;
    // The glyphs' box, kept as they are placed when the text is one line.
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    bool stopped = false;
    if (oneLine) stops_.resize(text.size() + 1);
    if (from == 0) quads_.clear();
    for (size_t l = 0; l < lineCount; ++l) {
        lineFirstQuad_[l] = quads_.size();
        float pen = 0.f, right = 0.f;
        uint32_t previous = 0;
        size_t c = lineBegin_[l];
        if (oneLine && from > 0) {
            const GlyphStop& stop = stops_[from];
            pen = stop.pen, right = stop.right, previous = stop.previous;
            minX = stop.minX, minY = stop.minY, maxX = stop.maxX, maxY = stop.maxY;
            quads_.resize(stop.quads);
            c = from;
        }
        // Line 0 is the top line; y grows upwards from the last line's bottom.
        float top = float(lineCount - l) * lineHeight;
        for (size_t end = lineEnd(l); c < end; ++c) {
            if (oneLine) stops_[c] = GlyphStop{pen, right, previous, quads_.size(), minX, minY, maxX, maxY};
            const uint32_t cp = lineText_[c];
            const BMFontGlyphPlace* g = font.place(cp, scale, pageW, pageH, imageOffset_);
            if (!g) {
                // The fonts hold only the characters of the game's own texts:
                // any other letter is left out, and said so once a font.
                noteMissingGlyph(cp);
                continue;
            }
            if (const float kern = font.kerning(previous, cp)) pen += kern / scale;
            previous = cp;
            if (quads_.size() >= kMaxGlyphQuads) {
                stopped = true;
                break;
            }
            float x1 = pen + g->left;
            float y2 = top - g->down;
            float x2 = x1 + g->width;
            float y1 = y2 - g->height;
            // Written in place: a quad built aside and copied in would be read
            // back in wide loads over its fresh narrow stores, a stall each.
            quads_.emplace_back();
            Quad& q = quads_.back();
            q.bl.position = Vec2(x1, y1);
            q.br.position = Vec2(x2, y1);
            q.tl.position = Vec2(x1, y2);
            q.tr.position = Vec2(x2, y2);
            q.bl.texCoord = Tex2F(g->u1, g->v2);
            q.br.texCoord = Tex2F(g->u2, g->v2);
            q.tl.texCoord = Tex2F(g->u1, g->v1);
            q.tr.texCoord = Tex2F(g->u2, g->v1);
            pen += g->advance;
            right = std::max(right, std::max(pen, x2));
            if (oneLine) {
                // As the box of every corner below measures it, glyph by glyph.
                if (quads_.size() == 1) minX = maxX = x1, minY = maxY = y1;
                minX = std::min(minX, std::min(x1, x2)), maxX = std::max(maxX, std::max(x1, x2));
                minY = std::min(minY, std::min(y1, y2)), maxY = std::max(maxY, std::max(y1, y2));
            }
        }
        if (oneLine && !stopped) stops_[c] = GlyphStop{pen, right, previous, quads_.size(), minX, minY, maxX, maxY};
        lineWidths_[l] = right;
        widest = std::max(widest, right);
    }

    // Align each line against the widest one.
    if (alignment_ != TextAlignment::Left) {
        for (size_t l = 0; l < lineCount; ++l) {
            float shift = widest - lineWidths_[l];
            if (alignment_ == TextAlignment::Center) shift /= 2.f;
            size_t endQuad = l + 1 < lineCount ? lineFirstQuad_[l + 1] : quads_.size();
            for (size_t q = lineFirstQuad_[l]; q < endQuad; ++q) {
                quads_[q].bl.position.x += shift;
                quads_[q].br.position.x += shift;
                quads_[q].tl.position.x += shift;
                quads_[q].tr.position.x += shift;
            }
        }
    }
    setContentSize(Size(widest, float(lineCount) * lineHeight));
    // The box of every glyph corner, as the renderer would measure it. A
    // glyph's left corners share their x, its bottom corners their y.
    if (oneLine && !quads_.empty()) {
        boxMinX_ = minX, boxMinY_ = minY, boxMaxX_ = maxX, boxMaxY_ = maxY;
    } else if (!quads_.empty()) {
        float minX = quads_[0].bl.position.x, maxX = minX, minY = quads_[0].bl.position.y, maxY = minY;
        for (const Quad& q : quads_) {
            const float x1 = q.bl.position.x, x2 = q.br.position.x, y1 = q.bl.position.y, y2 = q.tl.position.y;
            minX = std::min(minX, std::min(x1, x2)), maxX = std::max(maxX, std::max(x1, x2));
            minY = std::min(minY, std::min(y1, y2)), maxY = std::max(maxY, std::max(y1, y2));
        }
        boxMinX_ = minX, boxMinY_ = minY, boxMaxX_ = maxX, boxMaxY_ = maxY;
    }

    if (indices_.size() < quads_.size() * 6) {
        for (size_t q = indices_.size() / 6; q < quads_.size(); ++q) {
            auto base = uint16_t(q * 4);
            uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                uint16_t(base + 1), uint16_t(base + 3), uint16_t(base + 2)};
            indices_.insert(indices_.end(), quad, quad + 6);
        }
    }
    if (oneLine && !stopped) {
        resumable_ = true;
        laidText_.assign(text.begin(), text.end());
        laidFont_ = &font;
        laidScale_ = scale, laidPageW_ = pageW, laidPageH_ = pageH;
        laidImageOffset_ = imageOffset_;
    }
    // The glyphs kept from the last text wear the colour applied last.
    const size_t kept = from > 0 ? stops_[from].quads : 0;
    if (kept == 0 || getDisplayedColorAndOpacity() != appliedColor_) {
        applyColor();
    } else {
        applyColor(kept);
    }
}

void LabelBMFont::noteMissingGlyph(uint32_t codepoint) const {
    // A line break or a tab never has a glyph and never shows.
    if (codepoint < 0x20) return;
    // Once a font: a damaged font lacks many, and is one fault.
    logWarningOnce("LabelBMFont glyphs " + fntFile_, "LabelBMFont: font %s has no glyph for U+%04X; such characters are left out",
                   fntFile_.c_str(), unsigned(codepoint));
}

void LabelBMFont::applyColor(size_t firstQuad) {
    const Color4B displayed = getDisplayedColorAndOpacity();
    const Color3B c(displayed.r, displayed.g, displayed.b);
    const uint8_t o = displayed.a;
    Color4B v(uint8_t(c.r * o / 255), uint8_t(c.g * o / 255), uint8_t(c.b * o / 255), o);
    for (size_t i = firstQuad; i < quads_.size(); ++i) {
        Quad& q = quads_[i];
        q.bl.color = q.br.color = q.tl.color = q.tr.color = v;
    }
    appliedColor_ = Color4B(c, o);
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& transform) {
    if (quads_.empty() || !texture_) return;
    if (getDisplayedColorAndOpacity() != appliedColor_) applyColor();
    DrawCommand cmd = DrawCommand::fromVertices(&quads_[0].bl, int(quads_.size() * 4), Primitive::Triangles, transform);
    cmd.indices = indices_.data();
    cmd.count = int(quads_.size() * 6);
    cmd.indexedVertices = int(quads_.size() * 4);
    cmd.texture = texture_;
    cmd.blend = blend_;
    // The renderer would measure every glyph's corners to place the label;
    // the box measured by the layout gives it the very same edges. A clear
    // label is left for the renderer to measure and drop.
    Rect worldBox;
    if (appliedColor_.a != 0) {
        float minX = boxMinX_, minY = boxMinY_, maxX = boxMaxX_, maxY = boxMaxY_;
        transformBox(transform, minX, minY, maxX, maxY);
        if (Rect::fromEdges(minX, minY, maxX, maxY, worldBox)) cmd.worldBounds = &worldBox;
    }
    renderer.draw(cmd);
}

}  // namespace engine
