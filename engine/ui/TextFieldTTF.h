#pragma once

#include <string>

#include "engine/label/LabelTTF.h"

namespace engine {

/// A TrueType label that takes typed text. While empty it shows the
/// placeholder in the placeholder colour. `attachWithIME` opens the device's
/// input method (the on-screen keyboard) and `detachWithIME` closes it; the
/// desktop has none, so both only log and keep the attached flag. Typed text
/// arrives through `insertText` / `deleteBackward` (UTF-8). Main thread only.
class TextFieldTTF : public LabelTTF {
public:
    /// nullptr when the label cannot be built.
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder,
                                                  const Size& dimensions, TextAlignment alignment,
                                                  const std::string& fontName, float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder,
                                                  const std::string& fontName, float fontSize);

    /// Builds the field in a box of `dimensions` points with the horizontal
    /// alignment (vertically centred), showing the placeholder.
    virtual bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                     TextAlignment alignment, const std::string& fontName,
                                     float fontSize);
    virtual bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                     float fontSize);

    /// Opens the input method; true when the field is now attached.
    virtual bool attachWithIME();
    /// Closes the input method; true when the field was attached.
    virtual bool detachWithIME();
    bool isAttachedWithIME() const { return attached_; }

    /// The typed text (the placeholder shows instead while it is empty).
    void setString(const std::string& text) override;
    /// The typed text, not the placeholder. Hides `LabelTTF::getString`,
    /// which answers what is shown.
    const std::string& getString() const { return inputText_; }
    /// Characters (not bytes) of typed text.
    size_t getCharCount() const;

    virtual void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setColorSpaceHolder(const Color3B& color);
    const Color3B& getColorSpaceHolder() const { return placeholderColor_; }
    /// The colour of typed text.
    void setColor(const Color3B& color) override;

    /// Appends typed text; a newline ends the input (detaches) instead.
    virtual void insertText(const std::string& text);
    /// Removes the last typed character.
    virtual void deleteBackward();

protected:
    void showText();

    std::string inputText_;
    std::string placeholder_;
    Color3B placeholderColor_{127, 127, 127};
    Color3B textColor_{255, 255, 255};
    bool attached_ = false;
    bool ready_ = false;
};

}  // namespace engine
