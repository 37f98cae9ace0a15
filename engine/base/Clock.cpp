/*
 * Returns either the system time or a fixed value, chosen by a flag.
 */
#include "engine/base/Clock.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> fixed{false};
std::atomic<std::time_t> fixedSeconds{0};
}  // namespace

std::time_t wallClockNow() { return fixed ? fixedSeconds.load() : std::time(nullptr); }

void fixWallClock(std::time_t seconds) {
    // Set before the flag, so a reader that sees `fixed` does not get the initial 0.
    fixedSeconds = seconds;
    fixed = true;
}

void unfixWallClock() { fixed = false; }

}  // namespace engine
