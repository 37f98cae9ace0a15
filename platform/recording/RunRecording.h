#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/platform/InputRecorder.h"

namespace skykick::recording {

/// The files of the data directory a run reads and writes: the five saved
/// records, the friends inbox and the local leaderboard. A recording carries
/// them as the run found them, so its replay needs nothing else.
const std::vector<std::string>& recordedFileNames();

/// The analytics log: its lines written during the run are part of the outcome.
constexpr const char* kAnalyticsLogName = "analytics-log.jsonl";

/// The header of a run of `program` from the data directory `dataDir` as it
/// is now (the files of `recordedFileNames()` that exist).
engine::RecordingHeader describeRun(const std::string& program, long seed, int frameWidth, int frameHeight,
                                    const std::string& language, std::time_t clock, const std::string& dataDir);

/// The program's version, as recordings name it.
const char* programVersion();

/// Bytes of the analytics log in `dataDir` now (0 when there is none).
uint64_t analyticsLogSize(const std::string& dataDir);

/// What a run ended with, as `outcome` lines of its recording, so a replay
/// can check it ended the same way:
///
///     game {"game":1,...}              each JSON line the program printed
///     file NAME SIZE HASH              each file of recordedFileNames() (size -1: none)
///     jsonl analytics-log.jsonl SIZE HASH   the analytics lines written during the run
///     pixels W H HASH                  the final frame's colours (RGB, rows from the top)
///     frame W H BASE64                 with `keepFrame`: those colours themselves (zlib)
///
/// `analyticsStart` is the analytics log's size when the run started;
/// `rgba` may be empty (no frame could be drawn). The window keeps its
/// frame: its GL surface and the offscreen one of a replay may round a few
/// edge pixels and half-faded layers of a frame a level or two apart.
std::vector<std::string> describeOutcome(const std::string& dataDir, uint64_t analyticsStart,
                                         const std::vector<std::string>& gameLines, int width, int height,
                                         const std::vector<uint8_t>& rgba, bool keepFrame = false);

/// Whether a replay's final frame (`rgba`, rows from the top) is the frame
/// kept in `outcome` (its `frame` line) up to that rounding: no colour more
/// than three levels apart, on at most one pixel in 500. `verdict` says how
/// many pixels differ and by how much, or why there is nothing to compare.
bool sameFrameUpToRounding(const std::vector<std::string>& outcome, int width, int height,
                           const std::vector<uint8_t>& rgba, std::string& verdict);

/// Writes `recorder`'s recording to `path` (whole, or not at all). False with
/// the reason in `error`, also when the run outgrew what a recording keeps.
bool saveRecording(const std::string& path, const engine::InputRecorder& recorder, std::string& error);

/// Reads `path` (at most a sane size) into `text`; false with the reason.
bool loadRecordingText(const std::string& path, std::string& text, std::string& error);

/// Writes the recorded files into `dataDir`, which must be empty or not yet
/// exist, so a replay never writes over a player's data. Only names of
/// `recordedFileNames()` are written. False with the reason in `error`.
bool seedDataDirectory(const std::string& dataDir, const engine::RecordingHeader& header, std::string& error);

/// A hidden trigger for the crash tests: when SKYKICK_TEST_CRASH_AT_FRAME
/// is set to N, the program crashes with a real invalid memory access as
/// frame N begins. Nothing else reads it.
void crashIfAskedAt(long frame);

}  // namespace skykick::recording
