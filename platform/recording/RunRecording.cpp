/*
 * Carries a run into a recording and checks a replay against it. Before a run, describeRun copies
 * the data files into the header and analyticsLogSize notes where the analytics log ends; after
 * it, describeOutcome turns the end state into text lines and saveRecording writes the recorder's
 * text. For a replay, loadRecordingText reads that text back and seedDataDirectory lays the
 * header's files out in an empty directory. sameFrameUpToRounding then compares a final frame with
 * the kept one by pixel values instead of by hash. The list in recordedFileNames ties these steps
 * together: it decides what is copied, hashed and accepted back.
 */
#include "platform/recording/RunRecording.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/RecordingFormat.h"
#include "engine/platform/SafeFile.h"

#ifndef SKYKICK_VERSION
// Stands in when the build defines no version; recordings then carry this word in their header.
#define SKYKICK_VERSION "unknown"
#endif

namespace skykick::recording {

namespace {

// A recording of hours of play stays far below this; a bigger file is not one.
constexpr size_t kMaxRecordingBytes = 512u * 1024 * 1024;
// The rounding a window's GL surface and the offscreen one may differ by:
// llvmpipe blends a half-faded banner or smoke puff into the window's
// surface up to two levels away from the offscreen one. A replay that went
// another way moves the ball, the items or the score: far more than this.
constexpr int kRoundingLevels = 3;
// Compared by multiplying: a 320 x 480 frame has 153600 pixels, so 307 may differ (153500) but 308
// may not (154000). A frame of fewer than 500 pixels allows none.
constexpr size_t kRoundedPixelsPerPixel = 500;

// A saved file as a recording carries it; the same cap as a recording's reader.
constexpr size_t kMaxRecordedFileBytes = 64u * 1024 * 1024;

// Folds every outcome other than a full read into false, for callers that need no reason.
bool readWholeFile(const std::string& path, std::string& bytes) {
    return engine::readFileBounded(path, kMaxRecordedFileBytes, bytes) == engine::ReadOutcome::Read;
}

// An empty `dir` gives the bare name, which the system resolves against the working directory;
// "data" and "data/" both give "data/NAME".
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Compares whole names, so a recorded name with a slash or ".." in it matches nothing and cannot
// lead a write out of the data directory.
bool isRecordedName(const std::string& name) {
    for (const std::string& known : recordedFileNames())
        if (known == name) return true;
    return false;
}

// Room for the 16 digits of a 64-bit value and the terminating zero, which the conversion to
// std::string relies on.
std::string hex(uint64_t value) {
    char text[17];
    engine::formatHex64(value, text);
    return text;
}

}  // namespace

// The order counts: header records and `file` outcome lines follow it, so moving, adding or
// dropping a name changes the outcome lines of otherwise equal runs. The list is built on the
// first call and lives as long as the program, so the reference stays valid.
const std::vector<std::string>& recordedFileNames() {
    static const std::vector<std::string> kNames = {"player.protobuf",     "ownedItems.proto", "splittest.protobuf",
                                                    "analytics.protobuff", "social.protobuf",  "friends-inbox.txt",
                                                    "leaderboard.txt"};
    return kNames;
}

const char* programVersion() { return SKYKICK_VERSION; }

// Reads the files as they are at the call, so it has to come before the run first writes to them;
// otherwise a replay would start from a later state.
engine::RecordingHeader describeRun(const std::string& program, long seed, int frameWidth, int frameHeight,
                                    const std::string& language, std::time_t clock, const std::string& dataDir) {
    engine::RecordingHeader header;
    header.program = program;
    header.version = programVersion();
    header.seed = seed;
    header.frameWidth = frameWidth;
    header.frameHeight = frameHeight;
    header.language = language.empty() ? "en" : language;
    header.clock = clock;
    for (const std::string& name : recordedFileNames()) {
        std::string bytes;
        switch (engine::readFileBounded(join(dataDir, name), kMaxRecordedFileBytes, bytes)) {
            // A missing file gets no record, so the replay's directory lacks it too; an empty file
            // gets a record with no bytes.
            case engine::ReadOutcome::Read: header.records.emplace_back(name, bytes); break;
            case engine::ReadOutcome::Missing: break;
            // One bad file costs only its own record: the header is still made, with a warning.
            // The shift by 20 turns bytes into MiB, 64 here.
            default:
                engine::logWarning("recording: %s cannot be kept in the recording (unreadable, or over %zu MiB); "
                                   "its replay starts without it",
                                   name.c_str(), kMaxRecordedFileBytes >> 20);
                break;
        }
    }
    return header;
}

// The offset describeOutcome later cuts the log at, so take it before the run adds its first line.
// Anything that is not a regular file counts as 0.
uint64_t analyticsLogSize(const std::string& dataDir) {
    struct stat st;
    if (::stat(join(dataDir, kAnalyticsLogName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<uint64_t>(st.st_size);
}

// Call it once the run has written its files. Lines come in a fixed order: game, files in list
// order, jsonl, pixels, then the optional frame, so equal runs with the same `keepFrame` give
// equal lists.
std::vector<std::string> describeOutcome(const std::string& dataDir, uint64_t analyticsStart,
                                         const std::vector<std::string>& gameLines, int width, int height,
                                         const std::vector<uint8_t>& rgba, bool keepFrame) {
    std::vector<std::string> lines;
    for (const std::string& line : gameLines) lines.push_back("game " + line);
    for (const std::string& name : recordedFileNames()) {
        std::string bytes;
        struct stat st;
        const std::string path = join(dataDir, name);
        // Missing, unreadable and over the cap all give "-1 -". An empty file differs from these:
        // its size is 0 and it has a hash.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !readWholeFile(path, bytes)) {
            lines.push_back("file " + name + " -1 -");
            continue;
        }
        lines.push_back("file " + name + " " + std::to_string(bytes.size()) + " " +
                        hex(engine::fnv1a(bytes.data(), bytes.size())));
    }
    std::string log;
    readWholeFile(join(dataDir, kAnalyticsLogName), log);
    // Keeps only this run's part: a start of 100 in a log of 250 bytes leaves the last 150. The
    // comparison also covers a log now shorter than the start, for which substr would throw.
    log = analyticsStart < log.size() ? log.substr(analyticsStart) : std::string();
    lines.push_back(std::string("jsonl ") + kAnalyticsLogName + " " + std::to_string(log.size()) + " " +
                    hex(engine::fnv1a(log.data(), log.size())));
    // The buffer must fit the size exactly, 16 bytes for 2 x 2, since the loops below step through
    // it four bytes at a time.
    if (width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4) {
        // Colours only: a window's frame has no alpha of its own.
        uint64_t hash = engine::kFnvOffset;
        // Each step goes on from the previous hash, so the result equals one hash over the packed
        // RGB bytes.
        for (size_t i = 0; i < rgba.size(); i += 4) hash = engine::fnv1a(&rgba[i], 3, hash);
        lines.push_back("pixels " + std::to_string(width) + " " + std::to_string(height) + " " + hex(hash));
        if (keepFrame) {
            std::string rgb;
            rgb.reserve(rgba.size() / 4 * 3);
            for (size_t i = 0; i < rgba.size(); i += 4) rgb.append(reinterpret_cast<const char*>(&rgba[i]), 3);
            // The upper bound for the packed size. compress2 takes it as the room available and
            // replaces it with the bytes used, hence the resize below.
            uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
            std::string packed(packedSize, '\0');
            // If packing fails only the `frame` line is left out; the `pixels` hash above still
            // stands.
            if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(rgb.data()),
                          static_cast<uLong>(rgb.size()), Z_BEST_COMPRESSION) == Z_OK) {
                packed.resize(packedSize);
                lines.push_back("frame " + std::to_string(width) + " " + std::to_string(height) + " " +
                                engine::encodeBase64(packed));
            }
        }
    } else {
        // A run without a usable frame still gets its line, so it compares equal only to another
        // without one.
        lines.push_back("pixels - - -");
    }
    return lines;
}

bool sameFrameUpToRounding(const std::vector<std::string>& outcome, int width, int height,
                           const std::vector<uint8_t>& rgba, std::string& verdict) {
    // The trailing space ends the height: without it a search for height 48 would also accept 480.
    const std::string wanted = "frame " + std::to_string(width) + " " + std::to_string(height) + " ";
    const std::string* kept = nullptr;
    for (const std::string& line : outcome)
        if (line.compare(0, wanted.size(), wanted) == 0) kept = &line;
    std::string packed;
    if (!kept || !engine::decodeBase64(kept->substr(wanted.size()), packed)) {
        verdict = "the recording keeps no frame of this size to compare";
        return false;
    }
    // The size comes from the caller, not from the packed data, so a stream that unpacks to more
    // than one frame fails for want of room.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::string rgb(pixels * 3, '\0');
    uLongf size = static_cast<uLongf>(rgb.size());
    // The loop below indexes both buffers unchecked, so their exact sizes are settled here. `size`
    // goes in as the room and comes out as the bytes unpacked, which exposes a stream that is too
    // short.
    if (uncompress(reinterpret_cast<Bytef*>(&rgb[0]), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != rgb.size() || rgba.size() != pixels * 4) {
        verdict = "the recorded frame is damaged";
        return false;
    }
    size_t differing = 0;
    int largest = 0;
    for (size_t p = 0; p < pixels; ++p) {
        // The largest difference among the three colours, so a pixel counts once. Recorded 10, 20,
        // 30 against 10, 22, 29 gives 2. The cast to unsigned char matters: where char is signed,
        // 200 would read as -56. Alpha is left out.
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(static_cast<unsigned char>(rgb[p * 3 + c])) - int(rgba[p * 4 + c])));
        if (most > 0) ++differing;
        largest = std::max(largest, most);
    }
    verdict = std::to_string(differing) + " of " + std::to_string(pixels) + " pixels differ, by up to " +
              std::to_string(largest) + " level" + (largest == 1 ? "" : "s");
    // Both limits must hold: a single pixel four levels away fails, and so do too many pixels one
    // level away.
    return largest <= kRoundingLevels && differing * kRoundedPixelsPerPixel <= pixels;
}

bool saveRecording(const std::string& path, const engine::InputRecorder& recorder, std::string& error) {
    // Checked before writing, so whatever is at `path` stays untouched by a run that is refused.
    if (recorder.overflowed()) {
        error = "the run outgrew what a recording keeps";
        return false;
    }
    if (engine::writeFileAtomically(path, recorder.text())) return true;
    error = "it could not be written whole (the warning above says why)";
    return false;
}

bool loadRecordingText(const std::string& path, std::string& text, std::string& error) {
    std::string reason;
    switch (engine::readFileBounded(path, kMaxRecordingBytes, text, &reason)) {
        case engine::ReadOutcome::Read: return true;
        case engine::ReadOutcome::Truncated: error = "too large to be a recording"; return false;
        case engine::ReadOutcome::Missing: error = "there is no such file"; return false;
        case engine::ReadOutcome::NotAFile: error = "not a file"; return false;
        case engine::ReadOutcome::Unreadable: error = "it cannot be read: " + reason; return false;
    }
    // Reached only by an outcome without a case above; `error` is then left as the caller passed
    // it.
    return false;
}

bool seedDataDirectory(const std::string& dataDir, const engine::RecordingHeader& header, std::string& error) {
    // Makes the last directory of the path only; its parent must exist. EEXIST also comes back
    // when a plain file has that name, and then opendir below reports it.
    if (::mkdir(dataDir.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot make " + dataDir + ": " + std::strerror(errno);
        return false;
    }
    DIR* dir = ::opendir(dataDir.c_str());
    if (!dir) {
        error = "cannot open " + dataDir + ": " + std::strerror(errno);
        return false;
    }
    bool empty = true;
    // Hidden files count as content too; only the two entries for the directory itself and its
    // parent are passed over.
    while (struct dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) empty = false;
    ::closedir(dir);
    if (!empty) {
        error = dataDir + " is not empty; a replay starts from a fresh data directory";
        return false;
    }
    // Names are checked one at a time, so a failure can leave earlier records written, and the
    // directory is then no longer empty for another try.
    for (const auto& record : header.records) {
        if (!isRecordedName(record.first)) {
            error = "the recording carries an unknown file '" + record.first + "'";
            return false;
        }
        if (!engine::writeFileAtomically(join(dataDir, record.first), record.second)) {
            error = "cannot write " + record.first + " into " + dataDir;
            return false;
        }
    }
    return true;
}

void crashIfAskedAt(long frame) {
    // The variable is read once, on the first call; later changes to it have no effect.
    static const long crashFrame = [] {
        const char* value = std::getenv("SKYKICK_TEST_CRASH_AT_FRAME");
        if (!value || !*value) return -1L;
        char* end = nullptr;
        long n = std::strtol(value, &end, 10);
        // The whole value must be a number: "12" gives 12, while "12x" and "-3" give -1. As -1
        // means no crash, frames passed in must count from 0.
        return (*end == '\0' && n >= 0) ? n : -1L;
    }();
    if (frame != crashFrame) return;
    // The first page is never mapped. Not null, and read at run time, so
    // neither the compiler nor a sanitizer turns the store into a trap of its own.
    static volatile uintptr_t nowhere = 64;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
}

}  // namespace skykick::recording
