#pragma once

#include <string>

#include "engine/input/Touch.h"
#include "engine/ui/TextFieldTTF.h"

/// A TrueType text field that opens the keyboard when tapped and closes it
/// when a tap lands elsewhere. While on stage it listens to touches at its
/// touch priority but never claims them, so the tap still reaches the other
/// nodes. Main thread.
class KvTextField : public engine::TextFieldTTF, public engine::TouchDelegate {
public:
    /// A field in a box of `dimensions` points showing `placeholder`; nullptr
    /// when the label cannot be built.
    static KvTextField* create(const std::string& placeholder, const engine::Size& dimensions,
                               engine::TextAlignment alignment, const std::string& fontName,
                               float fontSize);

    /// Opens the keyboard when the touch is inside the field, closes it
    /// otherwise; always answers false.
    bool touchBegan(engine::Touch* touch) override;
    virtual int getTouchPriority() { return touchPriority_; }
    /// Takes effect the next time the field enters the stage.
    virtual void setTouchPriority(int priority) { touchPriority_ = priority; }
    virtual void startTextInput();
    virtual void stopTextInput();
    /// (0, 0, content width, content height): the field in its own space.
    virtual engine::Rect getRect();

    void onEnter() override;
    void onExit() override;

private:
    int touchPriority_ = 0;
};
