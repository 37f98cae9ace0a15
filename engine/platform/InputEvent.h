#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {

class Application;

/// One piece of input or lifecycle from a platform, as the engine takes it:
/// a finger's phase at a design point, the Back key, an accelerometer
/// reading, the application going to the background or coming back, or
/// every finger that is down being cancelled at once (a window that lost
/// its focus or changed size).
struct InputEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        Back,
        Accelerate,
        Background,
        Foreground,
        CancelAllTouches
    };
    Kind kind = Kind::Back;
    /// The finger (touches only).
    int finger = 0;
    /// Design points, y up (touches only).
    Vec2 point;
    /// In g (Accelerate only).
    Acceleration acceleration;

    static InputEvent touch(Kind kind, int finger, const Vec2& point) {
        InputEvent e;
        e.kind = kind;
        e.finger = finger;
        e.point = point;
        return e;
    }
    static InputEvent of(Kind kind) {
        InputEvent e;
        e.kind = kind;
        return e;
    }
    static InputEvent accelerate(const Acceleration& reading) {
        InputEvent e;
        e.kind = Kind::Accelerate;
        e.acceleration = reading;
        return e;
    }
};

/// The one funnel from a platform into the engine: hands the event to the
/// Director's touch dispatcher (touches, Back, accelerometer) or to the
/// application object (background, foreground; skipped when `application`
/// is nullptr). The active InputRecorder, if any, records it first, so
/// everything that reaches the game through here can be replayed. Main
/// (drawing) thread.
void deliverInput(const InputEvent& event, Application* application);

}  // namespace engine
