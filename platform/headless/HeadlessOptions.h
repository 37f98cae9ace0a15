#pragma once

#include <string>
#include <utility>
#include <vector>

namespace skykick::headless {

/// The command line of `skykick-headless`.
struct HeadlessOptions {
    /// Writable directory; empty = a new temporary directory.
    std::string dataDir;
    /// srand48 seed before the first frame.
    long seed = 1;
    /// Frames of 1/60 s to run; -1 = until the games are played (with
    /// --autoplay) or 600 frames (without).
    long frames = -1;
    bool autoplay = false;
    /// Games to play in a row with --autoplay.
    long games = 1;
    /// Frame size in pixels (--size WxH); the design fits it as on a device.
    int frameWidth = 320;
    int frameHeight = 480;
    /// Device language code.
    std::string language = "en";
    /// PNG of the last frame; empty = none.
    std::string screenshot;
    /// Resource directory; empty = SKYKICK_RESOURCES or the build's own.
    std::string resourceDir;
    /// Scripted input file (one event a line); empty = none.
    std::string inputFile;
    /// One JSON line of frame statistics per frame to this file; empty = none.
    std::string statsFile;
    /// PNGs to write after the given frames (frame, file), in the order given.
    std::vector<std::pair<long, std::string>> screenshotsAt;
    /// WAV file of the mix, rendered in frame time; empty = none.
    std::string audioOut;
    /// Text file of the frames in which the game counted a kick; empty = none.
    std::string kicksOut;
    /// Recording of the run to write at its end; empty = none.
    std::string recordFile;
    /// Recording to play back instead of a bot or a script; empty = none.
    std::string replayFile;
    /// Every log line on stderr, debug and info included.
    bool verbose = false;
};

const char* headlessUsage();

/// Fills `options` from the arguments; false with a message in `error`
/// (empty for --help) when they are not usable.
bool parseHeadlessOptions(int argc, char** argv, HeadlessOptions& options, std::string& error);

}  // namespace skykick::headless
