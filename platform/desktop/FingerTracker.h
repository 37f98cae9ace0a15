#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class TouchDispatcher;
}

namespace skykick::desktop {

/// Touchscreen fingers (SDL finger events) as the engine's fingers, several
/// at once. Each SDL finger gets the smallest free engine id from
/// `kFirstFinger` on, so it never mixes with the mouse's finger 0 and ids
/// stay small. Locations are in design points. Main thread.
class FingerTracker {
public:
    static constexpr int kFirstFinger = 1;

    void down(int64_t device, int64_t finger, const engine::Vec2& location,
              engine::TouchDispatcher& touches);
    void move(int64_t device, int64_t finger, const engine::Vec2& location,
              engine::TouchDispatcher& touches);
    void up(int64_t device, int64_t finger, const engine::Vec2& location,
            engine::TouchDispatcher& touches);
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
