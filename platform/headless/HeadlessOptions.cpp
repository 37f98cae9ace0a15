/*
 * Turns the command line into a HeadlessOptions or a message saying why it was refused. One pass
 * over the arguments checks each value as it is read and stops at the first bad one. Rules between
 * options are tested only after that pass, so the order in which they are typed does not matter.
 * Small helpers check the form of numbers and language codes and map the file options to their
 * fields.
 */
#include "platform/headless/HeadlessOptions.h"

#include <cerrno>
#include <cstdlib>

#include "Classes/DesignResolutionPolicy.h"

namespace skykick::headless {

namespace {

// A whole decimal number in [min, max]; nothing else is accepted.
bool parseNumber(const char* text, long min, long max, long& out) {
    if (!text || !*text) return false;
    // strtol reports a number too large for a long through errno and leaves errno alone on
    // success, so an old value has to be cleared first.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    // `end` stops at the first character that is not part of the number: "12x" leaves it at the x
    // and "abc" at the a, and both are refused.
    if (errno != 0 || !end || *end != '\0' || n < min || n > max) return false;
    // Written only after every check has passed, so a refused value leaves the caller's number as
    // it was.
    out = n;
    return true;
}

// Checks the form only, not whether the game has the language: "en" and "pt-BR" pass, "e" is too
// short and "en1" fails on its digit.
bool isLanguageCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 8) return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
    return true;
}

// The options that name a file to write or to read; none may be empty.
std::string* fileOption(HeadlessOptions& options, const std::string& arg) {
    // The answer points into `options` itself, so the caller can check and store all these options
    // in one branch. Null means the argument is none of them.
    if (arg == "--screenshot") return &options.screenshot;
    if (arg == "--input") return &options.inputFile;
    if (arg == "--stats") return &options.statsFile;
    if (arg == "--audio-out") return &options.audioOut;
    if (arg == "--kicks-out") return &options.kicksOut;
    if (arg == "--record") return &options.recordFile;
    if (arg == "--replay") return &options.replayFile;
    return nullptr;
}

}  // namespace

const char* headlessUsage() {
    // The defaults named here are plain text, tied to no constant: a changed default has to be
    // changed here as well.
    return "usage: skykick-headless [--data-dir DIR] [--seed N] [--frames N] [--autoplay]\n"
           "                        [--games N] [--lang CODE] [--size WxH] [--screenshot FILE]\n"
           "                        [--resources DIR] [--input FILE]\n"
           "                        [--screenshot-at FRAME:FILE]... [--audio-out FILE]\n"
           "                        [--kicks-out FILE] [--record FILE] [--verbose]\n"
           "                        [--stats FILE]\n"
           "       skykick-headless --replay FILE [--data-dir DIR] [--screenshot FILE] ...\n"
           "  --data-dir DIR     writable directory (default: a new temporary directory)\n"
           "  --seed N           srand48 seed before the first frame (default 1)\n"
           "  --frames N         stop after N frames of 1/60 s\n"
           "  --autoplay         the bot plays\n"
           "  --games N          with --autoplay: play N games in a row (default 1)\n"
           "  --lang CODE        device language code (default en)\n"
           "  --size WxH         frame size in pixels (default 320x480); frames wider\n"
           "                     than 320 use the hd pictures\n"
           "  --screenshot FILE  PNG of the last frame\n"
           "  --input FILE       scripted input, one event per line, in design points\n"
           "                     (x right, y up from the bottom left corner):\n"
           "                     \"FRAME down X Y\", \"FRAME move X Y\", \"FRAME up X Y\",\n"
           "                     \"FRAME back\", \"FRAME tilt AX\", \"FRAME background\",\n"
           "                     \"FRAME foreground\"\n"
           "  --screenshot-at FRAME:FILE  PNG at that frame; may be repeated\n"
           "  --audio-out FILE   the sound of the run as a 16-bit stereo 44.1 kHz WAV,\n"
           "                     735 sample frames per game frame (the same run gives\n"
           "                     the same bytes)\n"
           "  --kicks-out FILE   the frame of every kick the game counted, one a line\n"
           "  --record FILE      write a recording of the run: seed, size, language, the\n"
           "                     saved files it started from, every input event (the\n"
           "                     bot's too) with its frame, and how the run ended\n"
           "  --replay FILE      play a recording back (from skykick or skykick-headless,\n"
           "                     or a crash folder's recording.txt) into a fresh data\n"
           "                     directory seeded with its files, and check that it ends\n"
           "                     with the same files, JSON lines and final frame\n"
           "  --verbose          every log line (also SKYKICK_LOG=debug); by default\n"
           "                     only warnings and errors\n"
           "  --stats FILE       one JSON line per frame: CPU time, draw calls, texture binds, vertices\n"
           "Without --autoplay the run stays where the player leaves it: the loading\n"
           "screen, then the main menu.\n"
           "Prints one JSON line per finished game.\n";
}

// Fields are filled as the arguments are read, so after a false `options` may hold part of the
// command line. A repeated option overwrites its earlier value: "--seed 1 --seed 2" leaves 2.
bool parseHeadlessOptions(int argc, char** argv, HeadlessOptions& options, std::string& error) {
    // These remember that an option was typed, which its value cannot show: "--seed 1" equals the
    // default in the usage text but must still clash with --replay.
    bool gamesGiven = false, seedGiven = false, sizeGiven = false, languageGiven = false, framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps the loop's own `i`, so the loop does not read the value again as an option. It
        // takes the next argument whatever it looks like: "--seed --autoplay" hands "--autoplay"
        // to the number check, which refuses it.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--data-dir") {
            const char* v = value();
            if (!v) return false;
            if (!*v) {
                error = "--data-dir must not be empty";
                return false;
            }
            options.dataDir = v;
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v) return false;
            // The top is the largest 31-bit number, so the seed is never negative and fits a long
            // even where that has 32 bits.
            if (!parseNumber(v, 0, 0x7fffffffL, options.seed)) {
                error = std::string("--seed must be a whole number from 0 to 2147483647, not '") + v + "'";
                return false;
            }
            seedGiven = true;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v) return false;
            if (!parseNumber(v, 0, 1000000000L, options.frames)) {
                error = std::string("--frames must be a whole number from 0 to 1000000000, not '") + v + "'";
                return false;
            }
            framesGiven = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--games") {
            const char* v = value();
            if (!v) return false;
            if (!parseNumber(v, 1, 1000000L, options.games)) {
                error = std::string("--games must be a whole number from 1 to 1000000, not '") + v + "'";
                return false;
            }
            gamesGiven = true;
        } else if (arg == "--lang") {
            const char* v = value();
            if (!v) return false;
            if (!isLanguageCode(v)) {
                error = std::string("--lang must be a language code such as en or de, not '") + v + "'";
                return false;
            }
            options.language = v;
            languageGiven = true;
        } else if (arg == "--size") {
            const char* v = value();
            if (!v) return false;
            if (!parseFrameSize(v, options.frameWidth, options.frameHeight)) {
                error = std::string("--size must be WIDTHxHEIGHT in pixels (16 to 8192 each), such as 1080x2340, not '") +
                        v + "'";
                return false;
            }
            sizeGiven = true;
        } else if (arg == "--resources") {
            const char* v = value();
            if (!v) return false;
            options.resourceDir = v;
        } else if (arg == "--screenshot-at") {
            const char* v = value();
            if (!v) return false;
            std::string request = v;
            // Splits at the first colon, so the file name may hold more of them: "120:a:b.png" is
            // frame 120 and file "a:b.png".
            size_t colon = request.find(':');
            long frame = 0;
            // The missing colon is tested first because the later tests use its position. "120:"
            // fails for want of a file, and ":a.png" because parseNumber refuses an empty frame.
            if (colon == std::string::npos || colon + 1 >= request.size() ||
                !parseNumber(request.substr(0, colon).c_str(), 0, 1000000000L, frame)) {
                error = "--screenshot-at must be FRAME:FILE with a whole frame number, not '" + request + "'";
                return false;
            }
            // Each use adds an entry, in the order typed, even when the frame repeats.
            options.screenshotsAt.emplace_back(frame, request.substr(colon + 1));
        } else if (std::string* file = fileOption(options, arg)) {
            const char* v = value();
            if (!v) return false;
            // An empty name would look like an option never given, since the --replay check below
            // goes by whether the names are empty.
            if (!*v) {
                error = arg + " needs a file name";
                return false;
            }
            *file = v;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            // False with no error text marks a request for help rather than a mistake. Arguments
            // after it are not looked at.
            error.clear();
            return false;
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    // Options outside this list, such as --data-dir, --screenshot and --verbose, may go with
    // --replay.
    if (!options.replayFile.empty() &&
        (options.autoplay || !options.inputFile.empty() || seedGiven || sizeGiven || languageGiven || framesGiven)) {
        error = "--replay takes its input, seed, size, language and frames from the recording; "
                "--autoplay, --input, --seed, --size, --lang and --frames do not go with it";
        return false;
    }
    // Goes by the option being typed, so even "--games 1" alone is refused. As --replay rules out
    // --autoplay above, --games cannot go with a replay either.
    if (gamesGiven && !options.autoplay) {
        error = "--games needs --autoplay";
        return false;
    }
    // A command line with no arguments also ends here, with every field as the caller passed it.
    return true;
}

}  // namespace skykick::headless
