#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

/// A full-screen node that can take touches, accelerometer readings and the
/// Back key. Each kind of input is switched on with its setter and is
/// registered only while the layer is on stage.
///
/// Touches: a touch-enabled layer registers itself as a targeted handler in
/// `registerWithTouchDispatcher()` (priority 0, not swallowing, by default;
/// override it to choose) and gets the `touch...` callbacks.
class Layer : public Node, public TouchDelegate, public AccelerometerDelegate, public KeypadDelegate {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Priority and swallowing of the default registration.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    virtual void registerWithTouchDispatcher();

    virtual void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    bool touchBegan(Touch* touch) override;
    void didAccelerate(const Acceleration&) override {}

private:
    void unregisterAll();
    bool touchEnabled_ = false;
    bool accelerometerEnabled_ = false;
    bool keypadEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
};

}  // namespace engine
