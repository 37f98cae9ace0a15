/*
 * Converts recordings between text and memory and holds the checksum, number and base64 helpers
 * this needs. parseRecording first checks the checksum over the whole text, then walks the lines
 * once, taking header and closing items itself and passing everything else to readBodyLine. That
 * function files each line under its frame, either as a step or as a change of frame length, and
 * frameTime and stepsAt answer from those two stores. Both depend on frames never going backwards
 * in the text, which readBodyLine enforces.
 */
#include "engine/platform/RecordingFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// Limits a real run never comes near; beyond them a file is damaged.
constexpr long kMaxFrame = 1000000000L;
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxReading = 1e3;
constexpr double kMaxTimestamp = 1e12;
constexpr float kMaxFrameSeconds = 10.f;
constexpr int kMaxFinger = 1 << 20;
// 32768, the largest width or height accepted both in the header and in a later size change.
constexpr int kMaxPixels = 1 << 15;
// Bounds the decoded bytes of a single record, not of all records together.
constexpr size_t kMaxRecordBytes = 64u * 1024 * 1024;
constexpr float kDefaultFrameSeconds = 1.f / 60.f;

// The position of a letter is its six-bit value. decodeBase64 works out the same mapping from
// character ranges, so the two must stay in step.
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Any run of white space separates words, so doubled spaces or a trailing carriage return add no
// empty word, and a blank line gives an empty list.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Accepts a word only if all of it is a number within min and max: "12x" stops at the x and is
// refused. `out` is untouched on failure, so header defaults survive a bad word.
bool readLong(const std::string& word, long min, long max, long& out) {
    if (word.empty()) return false;
    // strtoll reports overflow only through errno and never clears it, so an old error would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = static_cast<long>(v);
    return true;
}

bool readDouble(const std::string& word, double limit, double& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // strtod also reads words such as "nan" and "inf", which the finite check refuses. The limit
    // applies to the magnitude, so it bounds negative values too.
    if (errno == ERANGE || *end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return false;
    out = v;
    return true;
}

bool readFloat(const std::string& word, double limit, float& out) {
    double v = 0;
    if (!readDouble(word, limit, v)) return false;
    out = static_cast<float>(v);
    return true;
}

// With no slash allowed, a name cannot lead into another directory. "." and ".." are refused by
// name because their characters would pass the loop.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            return false;
    return true;
}

// Despite the name it covers every kind in the switch, not just touches. formatInputLine writes
// these words and kindFromWord compares against them, so changing one breaks the reading of
// existing recordings.
const char* touchWord(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::TouchBegan: return "began";
        case InputEvent::Kind::TouchMoved: return "moved";
        case InputEvent::Kind::TouchEnded: return "ended";
        case InputEvent::Kind::TouchCancelled: return "cancelled";
        case InputEvent::Kind::Back: return "back";
        case InputEvent::Kind::Accelerate: return "accelerate";
        case InputEvent::Kind::Background: return "background";
        case InputEvent::Kind::Foreground: return "foreground";
        case InputEvent::Kind::CancelAllTouches: return "cancel-all";
    }
    return "?";
}

bool kindFromWord(const std::string& word, InputEvent::Kind& kind) {
    // A kind missing from this list could be written but not read back, so a new one belongs both
    // here and in touchWord.
    static const InputEvent::Kind kinds[] = {
        InputEvent::Kind::TouchBegan, InputEvent::Kind::TouchMoved,  InputEvent::Kind::TouchEnded,
        InputEvent::Kind::TouchCancelled, InputEvent::Kind::Back,    InputEvent::Kind::Accelerate,
        InputEvent::Kind::Background, InputEvent::Kind::Foreground, InputEvent::Kind::CancelAllTouches};
    for (InputEvent::Kind k : kinds)
        if (word == touchWord(k)) {
            kind = k;
            return true;
        }
    return false;
}

bool isTouch(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::TouchBegan || kind == InputEvent::Kind::TouchMoved ||
           kind == InputEvent::Kind::TouchEnded || kind == InputEvent::Kind::TouchCancelled;
}

// One body line "FRAME WORD ..." into `recording`; false with `what` for a bad one.
bool readBodyLine(const std::vector<std::string>& w, long& lastFrame, Recording& recording, std::string& what) {
    long frame = 0;
    // Words that parseRecording does not know as header or closing items end up here too, hence
    // the general message for a first word that is no frame number.
    if (!readLong(w[0], 0, kMaxFrame, frame)) {
        what = "not a known item";
        return false;
    }
    // Equal frames are fine, since one frame can have several items. Going back is refused because
    // frameTimes must stay sorted for frameTime.
    if (frame < lastFrame) {
        what = "its frame comes before the line above";
        return false;
    }
    lastFrame = frame;
    if (w.size() < 2) {
        what = "a frame with nothing after it";
        return false;
    }
    const std::string& word = w[1];
    Recording::Step step;
    // A frame length holds until the next change rather than for one frame, so it goes to
    // frameTimes and returns before any step is stored.
    if (word == "dt") {
        float seconds = 0;
        if (w.size() != 3 || !readFloat(w[2], kMaxFrameSeconds, seconds) || seconds < 0) {
            what = "a frame time must be seconds from 0 to 10";
            return false;
        }
        recording.frameTimes.emplace_back(frame, seconds);
        return true;
    }
    if (word == "clock") {
        long seconds = 0;
        if (w.size() != 3 || !readLong(w[2], 0, 0x7fffffffffffL, seconds)) {
            what = "a clock must be whole seconds";
            return false;
        }
        step.kind = Recording::Step::Kind::Clock;
        step.clock = static_cast<std::time_t>(seconds);
    } else if (word == "command") {
        if (w.size() != 3 || w[2].size() > 32) {
            what = "a command is one word";
            return false;
        }
        step.kind = Recording::Step::Kind::Command;
        step.command = w[2];
    } else if (word == "size") {
        long width = 0, height = 0;
        if (w.size() != 4 || !readLong(w[2], 1, kMaxPixels, width) || !readLong(w[3], 1, kMaxPixels, height)) {
            what = "a frame size must be two whole pixel counts";
            return false;
        }
        step.kind = Recording::Step::Kind::FrameSize;
        step.width = static_cast<int>(width);
        step.height = static_cast<int>(height);
    } else {
        // Any other word must name an input event, and the kind decides how many words follow:
        // five in all for a touch, six for an accelerometer reading, two for the rest.
        InputEvent::Kind kind;
        if (!kindFromWord(word, kind)) {
            what = "'" + word.substr(0, 20) + "' is not an event";
            return false;
        }
        step.input = InputEvent::of(kind);
        if (isTouch(kind)) {
            long finger = 0;
            // Finger numbers may be negative, down to -1048576.
            if (w.size() != 5 || !readLong(w[2], -kMaxFinger, kMaxFinger, finger) ||
                !readFloat(w[3], kMaxCoordinate, step.input.point.x) ||
                !readFloat(w[4], kMaxCoordinate, step.input.point.y)) {
                what = "a touch needs a finger and two coordinates";
                return false;
            }
            step.input.finger = static_cast<int>(finger);
        } else if (kind == InputEvent::Kind::Accelerate) {
            Acceleration& a = step.input.acceleration;
            if (w.size() != 6 || !readDouble(w[2], kMaxReading, a.x) || !readDouble(w[3], kMaxReading, a.y) ||
                !readDouble(w[4], kMaxReading, a.z) || !readDouble(w[5], kMaxTimestamp, a.timestamp)) {
                what = "an accelerometer reading needs x, y, z and a time";
                return false;
            }
        } else if (w.size() != 2) {
            what = "unexpected words after the event";
            return false;
        }
    }
    // The map entry appears with a frame's first step, and later ones are added behind it, so
    // steps keep the order of the lines.
    recording.steps[frame].push_back(step);
    return true;
}

}  // namespace

// Takes the last change at or before `frame`. With changes (0, 0.016) and (10, 0.033), frame 9
// lasts 0.016 and frame 10 lasts 0.033. The early break relies on ascending frames; of two changes
// at one frame the later wins.
float Recording::frameTime(long frame) const {
    float seconds = kDefaultFrameSeconds;
    for (const auto& change : frameTimes) {
        if (change.first > frame) break;
        seconds = change.second;
    }
    return seconds;
}

const std::vector<Recording::Step>& Recording::stepsAt(long frame) const {
    // A shared empty list gives the returned reference something lasting to point to, and using
    // find keeps a lookup from adding entries to the map.
    static const std::vector<Step> kNone;
    auto it = steps.find(frame);
    return it == steps.end() ? kNone : it->second;
}

std::string formatInputLine(long frame, const InputEvent& event) {
    // The longest line is an accelerometer reading: 20 characters for the frame, 11 for the space
    // and word, and four times 25 for the numbers with their spaces, 131 plus the NUL.
    char text[160];
    if (isTouch(event.kind)) {
        // Nine significant digits identify a float and seventeen a double, so readFloat and
        // readDouble get back the exact value.
        std::snprintf(text, sizeof text, "%ld %s %d %.9g %.9g", frame, touchWord(event.kind), event.finger,
                      static_cast<double>(event.point.x), static_cast<double>(event.point.y));
    } else if (event.kind == InputEvent::Kind::Accelerate) {
        const Acceleration& a = event.acceleration;
        std::snprintf(text, sizeof text, "%ld accelerate %.17g %.17g %.17g %.17g", frame, a.x, a.y, a.z, a.timestamp);
    } else {
        std::snprintf(text, sizeof text, "%ld %s", frame, touchWord(event.kind));
    }
    return text;
}

// `recording` is reset first and filled as lines are read, so after a failure it can hold part of
// a run and must not be used.
bool parseRecording(const std::string& text, Recording& recording, std::string& error) {
    recording = Recording();
    // The checksum line is last; everything before it must hash to it.
    size_t sumAt = text.rfind("\nsum ");
    if (text.compare(0, 18, "skykick-recording ") != 0) {
        error = "not a Skykick recording (it does not start with \"skykick-recording\")";
        return false;
    }
    if (sumAt == std::string::npos) {
        error = "the recording is cut short (it has no \"sum\" line at its end)";
        return false;
    }
    std::string sumLine = text.substr(sumAt + 1);
    while (!sumLine.empty() && (sumLine.back() == '\n' || sumLine.back() == '\r')) sumLine.pop_back();
    char expected[17];
    // The newline in front of "sum" belongs to the hashed bytes, which is why the length is sumAt
    // + 1.
    formatHex64(fnv1a(text.data(), sumAt + 1), expected);
    if (sumLine != std::string("sum ") + expected) {
        error = "the recording is damaged (its checksum does not match its contents)";
        return false;
    }

    std::istringstream lines(text.substr(0, sumAt + 1));
    std::string line;
    long number = 0;
    long lastFrame = 0;
    bool ended = false, haveProgram = false, haveSize = false;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::vector<std::string> w = splitWords(line);
        if (w.empty()) return fail("an empty line");
        const std::string& key = w[0];
        // The version is settled before any other item is read, so a recording of another version
        // is reported as that and not as an unknown item.
        if (number == 1) {
            long version = 0;
            if (key != "skykick-recording" || w.size() != 2 || !readLong(w[1], 1, 1000000, version))
                return fail("the first line must be \"skykick-recording VERSION\"");
            if (version != kRecordingFormatVersion)
                return fail("format version " + std::to_string(version) + "; this program reads version " +
                            std::to_string(kRecordingFormatVersion));
            continue;
        }
        // Handled ahead of the `ended` check because outcomes are the one item allowed after the
        // end of the run.
        if (key == "outcome") {
            if (!ended) return fail("an outcome before the end of the run");
            // Cuts the eight characters of "outcome " from the raw line, not from the split words,
            // so spacing inside the free text is kept.
            recording.outcome.push_back(line.size() > 8 ? line.substr(8) : std::string());
            continue;
        }
        if (ended) return fail("more after the end of the run");
        if (key == "program") {
            if (w.size() != 3) return fail("\"program\" needs a name and a version");
            recording.header.program = w[1];
            recording.header.version = w[2];
            haveProgram = true;
        } else if (key == "seed") {
            if (w.size() != 2 || !readLong(w[1], 0, 0x7fffffffL, recording.header.seed))
                return fail("the seed must be a whole number from 0 to 2147483647");
        } else if (key == "size") {
            long width = 0, height = 0;
            if (w.size() != 3 || !readLong(w[1], 1, kMaxPixels, width) || !readLong(w[2], 1, kMaxPixels, height))
                return fail("the size must be two whole pixel counts");
            recording.header.frameWidth = static_cast<int>(width);
            recording.header.frameHeight = static_cast<int>(height);
            haveSize = true;
        } else if (key == "language") {
            if (w.size() != 2 || w[1].size() > 16) return fail("\"language\" needs one code");
            recording.header.language = w[1];
        } else if (key == "clock") {
            long seconds = 0;
            if (w.size() != 2 || !readLong(w[1], 0, 0x7fffffffffffL, seconds))
                return fail("the clock must be whole seconds");
            recording.header.clock = static_cast<std::time_t>(seconds);
        } else if (key == "record") {
            std::string bytes;
            if (w.size() != 3 || !isPlainName(w[1])) return fail("a record needs a plain file name and its bytes");
            // Four characters hold at most three bytes, so the size is judged from the text before
            // decoding spends memory on it.
            if (w[2].size() / 4 * 3 > kMaxRecordBytes || !decodeBase64(w[2], bytes))
                return fail("the bytes of " + w[1] + " are damaged");
            recording.header.records.emplace_back(w[1], bytes);
        } else if (key == "end" || key == "crash") {
            long frames = 0;
            // The count may equal the last frame seen: events delivered before a frame that never
            // ran carry that frame's number, as with an event at 100 followed by "end 100".
            if (w.size() != (key == "end" ? 2u : 3u) || !readLong(w[1], 0, kMaxFrame, frames) || frames < lastFrame)
                return fail("\"" + key + "\" needs the frame count");
            ended = true;
            // "crash 41 SIGSEGV" gives 42 frames, numbered 0 to 41.
            if (key == "crash") {
                recording.crashed = true;
                recording.crashReason = w[2];
                // The frame that failed runs again.
                frames += 1;
            }
            recording.frames = frames;
        } else {
            std::string what;
            if (!readBodyLine(w, lastFrame, recording, what)) return fail(what);
            // readLong lets kMaxFrame itself through, so this makes 999999999 the last frame an
            // item can have, while the count may still be 1000000000.
            if (lastFrame >= kMaxFrame) return fail("a frame beyond the last one");
        }
    }
    // Only these two header items are required; seed, language and clock keep the defaults of
    // RecordingHeader when absent.
    if (!haveProgram || !haveSize) {
        error = "the header lacks its program or its frame size";
        return false;
    }
    if (!ended) {
        error = "the recording is cut short (no \"end\" line)";
        return false;
    }
    return true;
}

// Passing an earlier result as `hash` continues it, so hashing a text in pieces gives the same
// value as hashing it at once. The multiplication is meant to wrap at 64 bits.
uint64_t fnv1a(const void* bytes, size_t size, uint64_t hash) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

void formatHex64(uint64_t value, char* out) {
    static const char kDigits[] = "0123456789abcdef";
    // Fills from the right with the lowest four bits first, always all 16 places: 0x1f becomes
    // "000000000000001f".
    for (int i = 15; i >= 0; --i) {
        out[i] = kDigits[value & 0xf];
        value >>= 4;
    }
    out[16] = '\0';
}

// Collects digits lowest first, pads, then reverses: 305 with width 5 is gathered as "50300" and
// written as "00305". The do loop gives zero its one digit, and widths above 23 are cut to 23.
size_t formatDecimal(long value, char* out, int width) {
    char digits[24];
    int n = 0;
    unsigned long v = value < 0 ? 0 : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 23);
    while (n < width && n < 23) digits[n++] = '0';
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    return static_cast<size_t>(n);
}

// Packs three bytes into 24 bits and writes them as four six-bit letters, so "Man" becomes "TWFu".
std::string encodeBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte left over gives two letters and "==" ("M" is "TQ=="); two give three letters and
    // one "=" ("Ma" is "TWE=").
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    // An empty file still needs a word on its line.
    if (out.empty()) out = "=";
    return out;
}

bool decodeBase64(const std::string& text, std::string& bytes) {
    bytes.clear();
    // The counterpart of the lone "=" that encodeBase64 writes for empty input; its length would
    // fail the next check.
    if (text == "=") return true;
    if (text.size() % 4 != 0) return false;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        unsigned v = 0;
        int pad = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            int d;
            // Padding counts only in the third or fourth place of the last group, and the branch
            // below refuses a letter after it, as in "TQ=x".
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                d = 0;
                ++pad;
            } else if (pad > 0) {
                return false;
            } else if (c >= 'A' && c <= 'Z') {
                d = c - 'A';
            } else if (c >= 'a' && c <= 'z') {
                d = c - 'a' + 26;
            } else if (c >= '0' && c <= '9') {
                d = c - '0' + 52;
            } else if (c == '+') {
                d = 62;
            } else if (c == '/') {
                d = 63;
            } else {
                return false;
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        bytes += static_cast<char>((v >> 16) & 0xff);
        // Each pad stands for one missing byte, so "TQ==" yields one byte and "TWE=" two.
        if (pad < 2) bytes += static_cast<char>((v >> 8) & 0xff);
        if (pad < 1) bytes += static_cast<char>(v & 0xff);
    }
    return true;
}

}  // namespace engine
