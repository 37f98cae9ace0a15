#pragma once

#include <cstdlib>

/// One draw r = lrand48() / 2^31 from the C library's 48-bit generator,
/// uniform in [0, 1) (exact in double). Every random choice of the play field
/// uses it, in a fixed order, so a seed reproduces a game.
inline double randomUnit() { return static_cast<double>(lrand48()) / 2147483648.0; }
