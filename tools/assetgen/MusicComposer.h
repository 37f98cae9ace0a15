#pragma once

#include "tools/assetgen/Synth.h"

namespace skykick::assetgen {

/// The game's two music loops, composed here note by note and played on
/// synthesised instruments. Each loop is `seconds` long (a whole number of
/// bars) and its echoes are folded back onto its start, so it repeats
/// without a seam.
class MusicComposer {
public:
    /// The menus: unhurried, F major at 100 beats a minute, plucked strings,
    /// a pad and a bell melody.
    static synth::Buffer menuLoop(double seconds);
    /// Play: A minor at 120 beats a minute, four-on-the-floor drums, a
    /// pulsing bass, a plucked arpeggio and a square-wave lead.
    static synth::Buffer playLoop(double seconds);
};

}  // namespace skykick::assetgen
