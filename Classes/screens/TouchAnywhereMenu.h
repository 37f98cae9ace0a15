#pragma once

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

class TouchAnywhereDelegate;

/// The blinking "Touch to continue..." caption shown after a game. It takes
/// (and swallows) a touch anywhere on the screen once it has been visible
/// for 1 s and reports it to its delegate; with single press (the default)
/// only the first touch. Registered for touches only while on stage. The
/// delegate is not owned. Main thread.
class TouchAnywhereMenu : public engine::Node, public engine::TouchDelegate {
public:
    ENGINE_CREATE_FUNC(TouchAnywhereMenu)

    /// Seconds the menu must have been visible before it takes a touch.
    static constexpr float kMinimumVisibleTime = 1.0f;

    ~TouchAnywhereMenu() override;
    bool init() override;
    bool touchBegan(engine::Touch* touch) override;
    virtual bool getIsSinglePress();
    virtual void setIsSinglePress(bool singlePress);
    virtual TouchAnywhereDelegate* getDelegate();
    virtual void setDelegate(TouchAnywhereDelegate* delegate);
    virtual int getTouchPriority();
    /// Priority of the touch registration (lower comes first).
    virtual void setTouchPriority(int priority);

    /// Counts the visible time.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    float getVisibleTime() const { return visibleTime_; }
    bool isPressed() const { return pressed_; }
    engine::LabelBMFont* getLabel() const { return label_; }

private:
    bool isSinglePress_ = true;
    TouchAnywhereDelegate* delegate_ = nullptr;
    int touchPriority_ = 0;
    float visibleTime_ = 0.f;
    float minimumVisibleTime_ = kMinimumVisibleTime;
    engine::LabelBMFont* label_ = nullptr;
    bool pressed_ = false;
    bool registered_ = false;
};
