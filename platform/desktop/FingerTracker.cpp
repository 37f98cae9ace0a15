#include "platform/desktop/FingerTracker.h"

#include <algorithm>

#include "engine/input/TouchDispatcher.h"

namespace skykick::desktop {

FingerTracker::Finger* FingerTracker::find(int64_t device, int64_t finger) {
    for (Finger& f : fingers_)
        if (f.device == device && f.finger == finger) return &f;
    return nullptr;
}

int FingerTracker::freeId() const {
    int id = kFirstFinger;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    return id;
}

void FingerTracker::down(int64_t device, int64_t finger, const engine::Vec2& location,
                         engine::TouchDispatcher& touches) {
    // A finger already down lost its "up" somewhere: it starts over.
    if (Finger* known = find(device, finger)) {
        touches.touchBegan(known->id, location);
        return;
    }
    int id = freeId();
    fingers_.push_back(Finger{device, finger, id});
    touches.touchBegan(id, location);
}

void FingerTracker::move(int64_t device, int64_t finger, const engine::Vec2& location,
                         engine::TouchDispatcher& touches) {
    if (Finger* known = find(device, finger)) touches.touchMoved(known->id, location);
}

void FingerTracker::up(int64_t device, int64_t finger, const engine::Vec2& location,
                       engine::TouchDispatcher& touches) {
    Finger* known = find(device, finger);
    if (!known) return;
    int id = known->id;
    fingers_.erase(fingers_.begin() + (known - fingers_.data()));
    touches.touchEnded(id, location);
}

}  // namespace skykick::desktop
