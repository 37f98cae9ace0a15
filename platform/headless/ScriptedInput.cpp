/*
 * Turns a text script into input events grouped by the frame they belong to. The load step reads
 * the file within a size limit and hands its text to the parser, which checks one line at a time
 * and files each good event under its frame number. The run loop then asks for the events of each
 * frame as it reaches it, so loading has to come first. A file that cannot be read fails the load,
 * while a bad line only costs that line and a message.
 */
#include "platform/headless/ScriptedInput.h"

#include <cmath>
#include <sstream>

#include "engine/platform/SafeFile.h"

namespace skykick::headless {

namespace {

// Coordinates and tilts far outside the screen are typing mistakes.
constexpr double kMaxCoordinate = 100000.0;
constexpr double kMaxTilt = 100.0;
constexpr long kMaxFrame = 1000000000L;

// Takes a whole word first and parses it in its own stream, so "12px" fails on the leftover "p"
// instead of passing as 12. The limit itself is allowed, on either side of zero, and `out` stays
// untouched on failure.
bool readNumber(std::istringstream& in, double limit, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    std::istringstream number(word);
    double value;
    char rest;
    if (!(number >> value) || (number >> rest) || !std::isfinite(value) || std::fabs(value) > limit)
        return false;
    out = value;
    return true;
}

// Accepts digits only, so "-1", "+5" and "1.5" are refused. Ten characters leave room for
// kMaxFrame itself and bound what std::stol is given; leading zeros count towards them.
bool readFrame(std::istringstream& in, long& out) {
    std::string word;
    if (!(in >> word) || word.empty() || word.size() > 10) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    long value = std::stol(word);
    if (value > kMaxFrame) return false;
    out = value;
    return true;
}

}  // namespace

bool ScriptedInput::load(const std::string& file, std::ostream& err) {
    // A folder opens as a stream that reads nothing: it would run as an
    // empty script. Only a regular file is a script; a large one is refused
    // rather than read whole.
    std::string text, reason;
    switch (engine::readFileBounded(file, kMaxScriptBytes, text, &reason)) {
        case engine::ReadOutcome::Read:
            parse(text, err);
            return true;
        case engine::ReadOutcome::Truncated:
            err << "skykick-headless: --input '" << file << "' is larger than " << kMaxScriptBytes << " bytes\n";
            return false;
        case engine::ReadOutcome::NotAFile:
            err << "skykick-headless: --input '" << file << "' is not a file (" << reason << ")\n";
            return false;
        default:
            err << "skykick-headless: cannot read --input '" << file << "': " << reason << "\n";
            return false;
    }
}

void ScriptedInput::parse(const std::string& text, std::ostream& err) {
    std::istringstream lines(text);
    std::string line;
    long number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Scripts with CRLF line ends leave a '\r' that getline keeps; without this a blank line
        // would be reported as a bad event.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;

        std::istringstream in(line);
        ScriptedEvent event;
        std::string word;
        // "30 down 160 240" gives frame 30, then the word that picks the kind, then the point
        // (160, 240).
        bool ok = readFrame(in, event.frame) && static_cast<bool>(in >> word);
        if (ok) {
            double x = 0, y = 0;
            if (word == "down" || word == "move" || word == "up") {
                event.kind = word == "down"   ? ScriptedEvent::Kind::Down
                             : word == "move" ? ScriptedEvent::Kind::Move
                                              : ScriptedEvent::Kind::Up;
                ok = readNumber(in, kMaxCoordinate, x) && readNumber(in, kMaxCoordinate, y);
                event.point = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
            } else if (word == "tilt") {
                event.kind = ScriptedEvent::Kind::Tilt;
                ok = readNumber(in, kMaxTilt, event.tilt);
            } else if (word == "back") {
                event.kind = ScriptedEvent::Kind::Back;
            } else if (word == "background") {
                event.kind = ScriptedEvent::Kind::Background;
            } else if (word == "foreground") {
                event.kind = ScriptedEvent::Kind::Foreground;
            } else {
                ok = false;
            }
            std::string extra;
            // Leftover words refuse the whole line, so a '#' remark after an event is not
            // accepted.
            if (ok && (in >> extra)) ok = false;
        }
        if (!ok) {
            // Only the line number: the line itself may hold anything.
            err << "skykick-headless: --input line " << number << " is not an event, skipped\n";
            continue;
        }
        // Lines may come in any frame order; events of one frame keep their order in the script.
        byFrame_[event.frame].push_back(event);
    }
}

const std::vector<ScriptedEvent>& ScriptedInput::eventsAt(long frame) const {
    // Static, so the reference returned for a frame without events stays valid after the call.
    static const std::vector<ScriptedEvent> kNone;
    auto it = byFrame_.find(frame);
    return it == byFrame_.end() ? kNone : it->second;
}

size_t ScriptedInput::size() const {
    size_t n = 0;
    for (const auto& entry : byFrame_) n += entry.second.size();
    return n;
}

}  // namespace skykick::headless
