/*
 * Keeps one entry for each finger now down, keyed by the pair of device and finger, and turns each
 * report into a touch event under a small id. A down adds an entry, a move only looks it up, and
 * an up removes it, which frees its id for a later finger.
 */
#include "platform/desktop/FingerTracker.h"

#include <algorithm>


namespace skykick::desktop {

FingerTracker::Finger* FingerTracker::find(int64_t device, int64_t finger) {
    for (Finger& f : fingers_)
        if (f.device == device && f.finger == finger) return &f;
    return nullptr;
}

// Counts up from 1 until no entry holds the number: with ids 1 and 3 in use it answers 2.
int FingerTracker::freeId() const {
    int id = kFirstFinger;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    return id;
}

engine::InputEvent FingerTracker::down(int64_t device, int64_t finger, const engine::Vec2& location) {
    using Kind = engine::InputEvent::Kind;
    // A finger already down lost its "up" somewhere: it starts over.
    if (Finger* known = find(device, finger)) return engine::InputEvent::touch(Kind::TouchBegan, known->id, location);
    int id = freeId();
    fingers_.push_back(Finger{device, finger, id});
    return engine::InputEvent::touch(Kind::TouchBegan, id, location);
}

std::optional<engine::InputEvent> FingerTracker::move(int64_t device, int64_t finger, const engine::Vec2& location) {
    Finger* known = find(device, finger);
    if (!known) return std::nullopt;
    return engine::InputEvent::touch(engine::InputEvent::Kind::TouchMoved, known->id, location);
}

std::optional<engine::InputEvent> FingerTracker::up(int64_t device, int64_t finger, const engine::Vec2& location) {
    Finger* known = find(device, finger);
    if (!known) return std::nullopt;
    // Copied before the erase, which shifts or destroys the entry `known` points at.
    int id = known->id;
    fingers_.erase(fingers_.begin() + (known - fingers_.data()));
    return engine::InputEvent::touch(engine::InputEvent::Kind::TouchEnded, id, location);
}

}  // namespace skykick::desktop
