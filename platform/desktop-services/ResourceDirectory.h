#pragma once

#include <string>

/// Where the desktop programs find the game's resources: `requested` when
/// given (an option or environment variable), else the installed copy that
/// goes with the program (PREFIX/share/skykick/resources for
/// PREFIX/bin/PROGRAM, wherever PREFIX was unpacked), else `buildTree`, the
/// build's own tree.
std::string findResourceDirectory(const std::string& requested, const std::string& buildTree);
