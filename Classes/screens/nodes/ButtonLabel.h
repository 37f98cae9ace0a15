#pragma once

#include <string>

#include "Classes/screens/nodes/ButtonFaces.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

/// A word in the look of the game's buttons: white marker letters with an
/// outline of a given colour, drawn from two bitmap fonts laid exactly over
/// each other (the outline font tinted, the letters white). The node's
/// content size is the drawn word (anchor in the middle), so placing it
/// centres the letters themselves. Sizes in points.
class ButtonLabel : public engine::Node {
public:
    /// `size` is the letters' size; lines wrap at `wrapWidth` (0 = one line)
    /// and are centred.
    static ButtonLabel* create(const std::string& text, float size, const engine::Color3B& outline,
                               float wrapWidth = 0.f);
    /// The localised word of a button face, centred in its room right of the
    /// icon on a picture of `pictureSize` and shrunk to fit that room.
    static ButtonLabel* createForFace(const ButtonFace& face, const engine::Size& pictureSize);

    bool init(const std::string& text, float size, const engine::Color3B& outline, float wrapWidth);
    void setString(const std::string& text);
    const std::string& getString() const;
    engine::LabelBMFont* getLetters() const { return letters_; }
    engine::LabelBMFont* getOutline() const { return outline_; }
    /// Both layers take the opacity (the word fades with what it is on).
    void setOpacity(uint8_t opacity) override;

    /// The letters' font and the size it is drawn at.
    static constexpr const char* kLettersFont = "button-label.fnt";
    static constexpr const char* kOutlineFont = "button-label-outline.fnt";
    static constexpr float kFontSize = 36.f;

private:
    void layOut();

    engine::LabelBMFont* letters_ = nullptr;
    engine::LabelBMFont* outline_ = nullptr;
    float wrapWidth_ = 0.f;
};
