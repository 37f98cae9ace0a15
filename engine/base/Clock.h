#pragma once

#include <ctime>

namespace engine {

/// The wall clock, in seconds since the epoch, as the game reads it (the
/// analytics day counter, the split test's seed). Tests and the headless
/// runner fix it so a run is reproducible.
std::time_t wallClockNow();

/// Fixes the wall clock at `seconds`; `unfixWallClock()` returns to real time.
void fixWallClock(std::time_t seconds);
void unfixWallClock();

}  // namespace engine
