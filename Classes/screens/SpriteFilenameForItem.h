#pragma once

#include <string>

/// The shop icon of upgrade type `type`: "ball-kick-icon.png" (0),
/// "ball-bounce-icon.png" (2), "red-line-icon.png" (3), "ball.png" for any
/// other value (Ball Size shows the ball itself).
std::string spriteFilenameForItem(int type);
