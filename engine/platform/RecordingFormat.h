#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/InputEvent.h"
#include "engine/platform/InputRecorder.h"

namespace engine {

/// The recording file, a text of one item a line, written by InputRecorder:
///
///     skykick-recording 1                      format and its version
///     program skykick-headless 1.0.0           who recorded it
///     seed 7                                   srand48 and device random seed
///     size 320 480                             frame size in pixels at start
///     language en
///     clock 1700000007                         wall clock at start (s since the epoch)
///     record player.protobuf BASE64            a saved file as the run found it
///     FRAME dt SECONDS                         frames from FRAME on last SECONDS
///     FRAME clock SECONDS                      the wall clock from here on
///     FRAME began|moved|ended|cancelled FINGER X Y   a finger, design points, y up
///     FRAME back | background | foreground | cancel-all
///     FRAME accelerate X Y Z TIMESTAMP
///     FRAME size W H                           the frame changed size (pixels)
///     FRAME command WORD                       a step of the program itself
///     end FRAMES                               the run ended after FRAMES frames
///     crash FRAME REASON                       or: it failed while running FRAME
///     outcome ...                              what the run ended with (free text)
///     sum HEX                                  FNV-1a 64 of every byte before this line
///
/// Items of a frame come in the order the game saw them, before the frame
/// runs. Floats are written with enough digits to read back exactly.
constexpr int kRecordingFormatVersion = 1;

/// A recording read back.
struct Recording {
    /// One thing that happened before a frame ran.
    struct Step {
        enum class Kind { Input, FrameSize, Clock, Command };
        Kind kind = Kind::Input;
        InputEvent input;
        std::string command;
        int width = 0;
        int height = 0;
        std::time_t clock = 0;
    };

    RecordingHeader header;
    /// Steps of each frame that has any, in order.
    std::map<long, std::vector<Step>> steps;
    /// (first frame, seconds) for each change of the frame length.
    std::vector<std::pair<long, float>> frameTimes;
    /// Frames to run: the recorded run's count, or up to and with the frame that failed.
    long frames = 0;
    bool crashed = false;
    std::string crashReason;
    std::vector<std::string> outcome;

    /// The length of `frame` in seconds (1/60 s before any `dt` item).
    float frameTime(long frame) const;
    const std::vector<Step>& stepsAt(long frame) const;
};

/// Reads a recording. False, with a message that names the line and what is
/// wrong with it in `error`, for a text that is damaged, cut short, of
/// another format version, or whose checksum does not match. Never throws.
bool parseRecording(const std::string& text, Recording& recording, std::string& error);

/// The line (without newline) that records `event` before `frame`.
std::string formatInputLine(long frame, const InputEvent& event);

/// FNV-1a, 64 bits, continued from `hash`. Async-signal-safe.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
uint64_t fnv1a(const void* bytes, size_t size, uint64_t hash = kFnvOffset);
/// `value` as 16 lowercase hex digits into `out` (17 bytes with the NUL). Async-signal-safe.
void formatHex64(uint64_t value, char* out);
/// The decimal digits of `value` (negative counts as 0), padded with zeros
/// to `width`, into `out` (at least 24 bytes; no NUL). Answers how many.
/// Async-signal-safe.
size_t formatDecimal(long value, char* out, int width = 1);

std::string encodeBase64(const std::string& bytes);
/// False for anything but standard padded base64.
bool decodeBase64(const std::string& text, std::string& bytes);

}  // namespace engine
