/*
 * Keeps the typed text and the placeholder as separate strings and puts one of them, with its
 * colour, into the base label. Setters and editing steps change the stored state first and then
 * call showText, which picks what is visible by whether any text was typed. The attached flag
 * follows the input method calls but does not gate insertText or deleteBackward.
 */
#include "engine/ui/TextFieldTTF.h"

#include <new>

#include "engine/base/Log.h"

namespace engine {

namespace {
// UTF-8 continuation bytes have the bit form 10xxxxxx: 0xA9 masked gives 0x80, while the lead byte
// 0xC3 gives 0xC0 and ASCII 0x41 gives 0x40.
bool isContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                     const Size& dimensions,
                                                     TextAlignment alignment,
                                                     const std::string& fontName, float fontSize) {
    TextFieldTTF* field = new (std::nothrow) TextFieldTTF();
    if (field &&
        field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                     const std::string& fontName, float fontSize) {
    TextFieldTTF* field = new (std::nothrow) TextFieldTTF();
    if (field && field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextAlignment alignment, const std::string& fontName,
                                       float fontSize) {
    placeholder_ = placeholder;
    inputText_.clear();
    // Matters when a field is initialised again: the flag would still be true from the first
    // build.
    ready_ = false;
    if (!initWithString(placeholder, fontName, fontSize, dimensions, alignment,
                        VerticalTextAlignment::Center))
        return false;
    ready_ = true;
    showText();
    return true;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                       float fontSize) {
    placeholder_ = placeholder;
    inputText_.clear();
    ready_ = false;
    if (!initWithString(placeholder, fontName, fontSize)) return false;
    ready_ = true;
    showText();
    return true;
}

bool TextFieldTTF::attachWithIME() {
    // The desktop has no on-screen keyboard: typed keys come from the window.
    log("TextFieldTTF: open the input method (none on this platform)");
    attached_ = true;
    return true;
}

// The return value is the state before the call, so a second call in a row answers false.
bool TextFieldTTF::detachWithIME() {
    log("TextFieldTTF: close the input method (none on this platform)");
    bool was = attached_;
    attached_ = false;
    return was;
}

void TextFieldTTF::setString(const std::string& text) {
    inputText_ = text;
    showText();
}

// Counts the bytes that start a code point: "é" is C3 A9, two bytes, and counts once.
size_t TextFieldTTF::getCharCount() const {
    size_t count = 0;
    for (unsigned char c : inputText_)
        if (!isContinuationByte(c)) ++count;
    return count;
}

void TextFieldTTF::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    showText();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    placeholderColor_ = color;
    showText();
}

void TextFieldTTF::setColor(const Color3B& color) {
    textColor_ = color;
    showText();
}

// Without a newline, find gives npos and substr takes the whole text. "ab\ncd" appends "ab", drops
// "cd" and detaches.
void TextFieldTTF::insertText(const std::string& text) {
    size_t newline = text.find('\n');
    std::string typed = text.substr(0, newline);
    if (!typed.empty()) {
        inputText_ += typed;
        showText();
    }
    if (newline != std::string::npos) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (inputText_.empty()) return;
    size_t end = inputText_.size();
    // Step back over a whole UTF-8 sequence.
    while (end > 0 && isContinuationByte(static_cast<unsigned char>(inputText_[end - 1]))) --end;
    // Steps over the lead or ASCII byte itself. For 61 C3 A9, end goes from 3 to 2 in the loop and
    // to 1 here, leaving "a".
    if (end > 0) --end;
    inputText_.erase(end);
    showText();
}

void TextFieldTTF::showText() {
    // The label's own building may call the overridden setters.
    if (!ready_) return;
    bool empty = inputText_.empty();
    // The qualified calls are required: the overrides would store the placeholder as typed text
    // and call showText again without end.
    LabelTTF::setColor(empty ? placeholderColor_ : textColor_);
    LabelTTF::setString(empty ? placeholder_ : inputText_);
}

}  // namespace engine
