#include "platform/desktop/DesktopOptions.h"

#include <cstdlib>
#include <cstring>

#include "Classes/DesignResolutionPolicy.h"

namespace skykick::desktop {

const char* desktopUsage() {
    return "usage: skykick [--scale 1|2] [--size WxH] [--data-dir DIR] [--lang CODE]\n"
           "               [--resources DIR] [--frames N] [--record FILE] [--verbose] [--stats FILE]\n"
           "               [--quit-after-loading]\n"
           "  --size WxH  window size in pixels, any phone shape (for example 1080x2340);\n"
           "              windows wider than 320 use the hd pictures\n"
           "  --record FILE  write a recording of the run when it ends (the saved files\n"
           "              it started from, every input event and each frame's length);\n"
           "              skykick-headless --replay FILE plays it back\n"
           "  --quit-after-loading  quit at the first swap that shows the main menu,\n"
           "              printing 'menu-swap SECONDS' (the monotonic clock) on stdout\n"
           "  --verbose   every log line (also SKYKICK_LOG=debug); by default only\n"
           "              warnings and errors\n"
           "  --stats FILE  one JSON line per frame: CPU time, draw calls, texture binds, vertices\n"
           "  mouse or touch = finger, left/right arrows = tilt, Escape = Back key,\n"
           "  F11 = fullscreen; the window can be resized\n";
}

bool parseDesktopOptions(int argc, char** argv, DesktopOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--scale") {
            const char* v = value("--scale");
            if (!v) return false;
            if (std::strcmp(v, "1") != 0 && std::strcmp(v, "2") != 0) {
                error = "--scale must be 1 or 2";
                return false;
            }
            options.scale = std::atoi(v);
        } else if (arg == "--size") {
            const char* v = value("--size");
            if (!v) return false;
            if (!parseFrameSize(v, options.width, options.height)) {
                error = std::string("--size must be WIDTHxHEIGHT in pixels (16 to 8192 each), not '") + v + "'";
                return false;
            }
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            options.dataDir = v;
        } else if (arg == "--lang") {
            const char* v = value("--lang");
            if (!v) return false;
            options.language = v;
        } else if (arg == "--resources") {
            const char* v = value("--resources");
            if (!v) return false;
            options.resourceDir = v;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (!end || *end || n < 0) {
                error = "--frames must be a whole number";
                return false;
            }
            options.frames = n;
        } else if (arg == "--quit-after-loading") {
            options.quitAfterLoading = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--stats" || arg == "--record") {
            const char* v = value(arg.c_str());
            if (!v) return false;
            if (!*v) {
                error = arg + " needs a file name";
                return false;
            }
            (arg == "--stats" ? options.statsFile : options.recordFile) = v;
        } else if (arg == "--help" || arg == "-h") {
            error = "";
            return false;
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace skykick::desktop
