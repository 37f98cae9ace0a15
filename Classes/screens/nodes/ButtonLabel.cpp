/*
 * Draws a word as two bitmap labels laid exactly over each other: a tinted outline below and the
 * letters above. `init` scales both from one fixed font size, and `layOut` then makes the node as
 * large as the visible letters, so centring the node centres what the eye sees. `createForFace`
 * adds the size, colour, fit and place that belong to a button picture. Both layers must always
 * get the same text, scale and position.
 */
#include "Classes/screens/nodes/ButtonLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/label/LabelBMFont.h"
#include "libs/kvutil/Layout.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {

// The box the letters' glyphs cover, in the label's own points. Each glyph's
// cell has the same padding on every side, so the box's middle is the
// middle of the letters.
engine::Rect glyphBox(const engine::LabelBMFont* label) {
    // Until a glyph has been taken the box is not valid; the first one sets it outright, otherwise
    // the box would always stretch to include (0, 0).
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < label->getGlyphCount(); ++i) {
        const engine::Quad& q = label->getGlyphQuad(i);
        // Glyphs without area, such as a space can have, do not count. If none is left the result
        // is an empty box at (0, 0).
        if (q.tr.position.x <= q.bl.position.x || q.tr.position.y <= q.bl.position.y) continue;
        x0 = any ? std::min(x0, q.bl.position.x) : q.bl.position.x;
        y0 = any ? std::min(y0, q.bl.position.y) : q.bl.position.y;
        x1 = any ? std::max(x1, q.tr.position.x) : q.tr.position.x;
        y1 = any ? std::max(y1, q.tr.position.y) : q.tr.position.y;
        any = true;
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Darkens each channel by itself and rounds: 0xFF7A1A has 255, 122 and 26, which become 102, 49
// and 10.
engine::Color3B outlineOf(std::uint32_t rgb) {
    auto channel = [&](int shift) {
        return static_cast<uint8_t>(std::lround(((rgb >> shift) & 0xFF) * kButtonOutlineShade));
    };
    return engine::Color3B(channel(16), channel(8), channel(0));
}

}  // namespace

ButtonLabel* ButtonLabel::create(const std::string& text, float size, const engine::Color3B& outline,
                                 float wrapWidth) {
    auto* label = new ButtonLabel();
    if (!label->init(text, size, outline, wrapWidth)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

ButtonLabel* ButtonLabel::createForFace(const ButtonFace& face, const engine::Size& pictureSize) {
    // A 200 by 52 picture with an icon has a base of 4 and a face 46 high. The letters are then
    // 26.68 points, the room starts at 42.52 and is 145.48 wide, and the centre is (117.26, 24).
    const ButtonTextPlace place = buttonTextPlace(pictureSize.width, pictureSize.height, face.icon);
    ButtonLabel* label = create(LocalizedString(face.text), static_cast<float>(place.size), outlineOf(face.color));
    if (!label) return nullptr;
    // A long word shrinks to the room right of the icon, as the English
    // words were fitted when they were drawn into the pictures.
    const float advance = label->letters_->getContentSize().width * label->letters_->getScaleX();
    // Scales the whole node, so the outline shrinks with the letters: a word 180 wide in a room of
    // 145.48 gets about 0.81. A short word is never enlarged.
    if (advance > place.room) label->setScale(static_cast<float>(place.room) / advance);
    // The place counts y down from the picture's top while the engine counts up, so 24 in a
    // picture 52 high becomes 28.
    label->setPosition(engine::Vec2(static_cast<float>(place.centerX),
                                    pictureSize.height - static_cast<float>(place.centerY)));
    return label;
}

bool ButtonLabel::init(const std::string& text, float size, const engine::Color3B& outline, float wrapWidth) {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float scale = size / kFontSize;
    // The layers wrap before they are scaled, so the width is converted to unscaled points: 90 at
    // scale 0.5 becomes 180. Zero or a negative width, as a sticker without a size would give,
    // becomes 0.
    wrapWidth_ = wrapWidth > 0.f ? wrapWidth / scale : 0.f;
    outline_ = engine::LabelBMFont::create(text, kOutlineFont, wrapWidth_, engine::TextAlignment::Center);
    letters_ = engine::LabelBMFont::create(text, kLettersFont, wrapWidth_, engine::TextAlignment::Center);
    // Both layers are required; when either fails, `create` deletes the node and returns null.
    if (!outline_ || !letters_) return false;
    // The outline is added first so that the letters are drawn over it.
    for (engine::LabelBMFont* layer : {outline_, letters_}) {
        layer->setAnchorPoint(engine::Vec2());
        layer->setScale(scale);
        addChild(layer);
    }
    outline_->setColor(outline);
    layOut();
    return true;
}

// The new word needs a new layout because its glyph box differs. The node's own scale is left
// alone, so a fit made by `createForFace` is not worked out again.
void ButtonLabel::setString(const std::string& text) {
    outline_->setString(text);
    letters_->setString(text);
    layOut();
}

void ButtonLabel::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // The layers are null until `init` has made them, so an earlier call sets only the node's own
    // opacity.
    if (outline_) outline_->setOpacity(opacity);
    if (letters_) letters_->setOpacity(opacity);
}

const std::string& ButtonLabel::getString() const { return letters_->getString(); }

// Shifts both layers so that the letters' box starts at the node's (0, 0). A box at (4, 6) of 80
// by 20 at scale 0.5 puts them at (-2, -3) and makes the node 40 by 10. The outline follows the
// letters' box, not its own, so its rim may reach outside the node's size.
void ButtonLabel::layOut() {
    const engine::Rect box = glyphBox(letters_);
    const float scale = letters_->getScaleX();
    const engine::Vec2 corner(-box.origin.x * scale, -box.origin.y * scale);
    outline_->setPosition(corner);
    letters_->setPosition(corner);
    setContentSize(engine::Size(box.size.width * scale, box.size.height * scale));
}
