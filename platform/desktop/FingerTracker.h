#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/InputEvent.h"

namespace skykick::desktop {

/// Touchscreen fingers (SDL finger events) as the engine's fingers, several
/// at once. Each SDL finger gets the smallest free engine id from
/// `kFirstFinger` on, so it never mixes with the mouse's finger 0 and ids
/// stay small. Locations are in design points. Each call answers the
/// engine's touch event for the window to deliver (nothing for a finger it
/// never saw go down). Main thread.
class FingerTracker {
public:
    static constexpr int kFirstFinger = 1;

    engine::InputEvent down(int64_t device, int64_t finger, const engine::Vec2& location);
    std::optional<engine::InputEvent> move(int64_t device, int64_t finger, const engine::Vec2& location);
    std::optional<engine::InputEvent> up(int64_t device, int64_t finger, const engine::Vec2& location);
    /// Forgets every finger (their touches are cancelled by the caller).
    void forgetAll() { fingers_.clear(); }
    size_t fingersDown() const { return fingers_.size(); }

private:
    struct Finger {
        int64_t device;
        int64_t finger;
        int id;
    };
    Finger* find(int64_t device, int64_t finger);
    int freeId() const;

    std::vector<Finger> fingers_;
};

}  // namespace skykick::desktop
