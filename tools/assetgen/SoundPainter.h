#pragma once

#include <string>

#include "tools/assetgen/Synth.h"

namespace skykick::assetgen {

/// Synthesises every sound of the game by name (the music through the
/// composer), `seconds` long as the resource table says.
class SoundPainter {
public:
    /// Fills `out`; false when no painter knows the name.
    static bool paint(const std::string& name, double seconds, synth::Buffer& out);
};

}  // namespace skykick::assetgen
