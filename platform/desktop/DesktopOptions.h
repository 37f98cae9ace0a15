#pragma once

#include <string>

namespace skykick::desktop {

/// Command line of the `skykick` program.
struct DesktopOptions {
    /// Window pixels per design point: 2 shows the hd pictures (default), 1 the normal set.
    int scale = 2;
    /// Window size in pixels from --size WxH; 0 = the design's 320 × 480 times `scale`.
    int width = 0;
    int height = 0;
    /// Every log line on stderr, debug and info included.
    bool verbose = false;
    std::string dataDir;
    std::string language;
    std::string resourceDir;
    /// Recording of the run to write when it ends (replay it with skykick-headless --replay); empty = none.
    std::string recordFile;
    /// Quit after this many frames (0 = run until the window closes); for smoke tests.
    long frames = 0;
    /// One JSON line of frame statistics per frame to this file; empty = none.
    std::string statsFile;
    /// Quit at the first swap that shows the scene after the loading screen
    /// (the main menu), printing the monotonic clock then; for start-up measures.
    bool quitAfterLoading = false;
};

/// Parses argv; on a bad argument writes a message to `error` and answers false.
bool parseDesktopOptions(int argc, char** argv, DesktopOptions& options, std::string& error);

const char* desktopUsage();

}  // namespace skykick::desktop
