#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// One finger on the screen, from touch down to touch up: the same object is
/// handed to every phase. Locations are in design points (y up).
class Touch : public Ref {
public:
    explicit Touch(int id) : id_(id) {}

    int getID() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    const Vec2& getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }

    /// Sets the first location (previous and start become the same point).
    void setTouchStart(const Vec2& location) {
        location_ = previousLocation_ = startLocation_ = location;
    }
    /// Moves the finger: the current location becomes the previous one.
    void setTouchMoved(const Vec2& location) {
        previousLocation_ = location_;
        location_ = location;
    }

private:
    friend class TouchDispatcher;  // gives a finished touch to a new finger

    int id_;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

/// Receives the phases of touches. A handler claims a touch by answering true
/// from `touchBegan`; only claimed touches reach its other phases.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch*) {}
};

/// An accelerometer reading, in g.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(const Acceleration& acceleration) = 0;
};

/// The device Back key (and the Menu key, unused by the game).
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
