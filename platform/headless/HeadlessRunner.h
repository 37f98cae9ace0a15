#pragma once

#include <ostream>

#include "platform/headless/HeadlessOptions.h"

namespace skykick::headless {

/// Runs the game without a window as `options` say: sets up the engine
/// (320 × 480 design, 1/60 s frames, null renderer), starts a game as the
/// Play button does, lets the bot play when asked, and writes one JSON line
/// per finished game to `out`:
///
///     {"game":1,"score":..,"highestKick":..,"kicks":..,"coinsPickedUp":..,"coinsWon":..,"frames":..}
///
/// Problems go to `err`. Returns the process exit code (0 on success).
int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace skykick::headless
