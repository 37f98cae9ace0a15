#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace skykick::headless {

/// One scripted event of `--input`, delivered before the frame it names.
struct ScriptedEvent {
    enum class Kind { Down, Move, Up, Back, Tilt, Background, Foreground };
    long frame = 0;
    Kind kind = Kind::Down;
    /// Design points, y up (down / move / up).
    engine::Vec2 point;
    /// Sideways tilt in g (tilt).
    double tilt = 0;
};

/// The events of an input script, one a line:
///
///     FRAME down X Y | FRAME move X Y | FRAME up X Y | FRAME back
///     FRAME tilt AX | FRAME background | FRAME foreground
///
/// FRAME counts from 0; blank lines and lines starting with '#' are skipped.
/// A line that is not one of these is reported (with its number) and
/// skipped; the rest of the script still runs.
class ScriptedInput {
public:
    /// A script is a few thousand lines; 64 MiB is far beyond any.
    static constexpr size_t kMaxScriptBytes = 64u * 1024 * 1024;

    /// Reads `file`; false (with a message in `err`) when it cannot be read.
    bool load(const std::string& file, std::ostream& err);
    /// Reads the script from `text`; malformed lines are reported to `err`.
    void parse(const std::string& text, std::ostream& err);

    /// The events of `frame`, in script order.
    const std::vector<ScriptedEvent>& eventsAt(long frame) const;
    size_t size() const;

private:
    std::map<long, std::vector<ScriptedEvent>> byFrame_;
};

}  // namespace skykick::headless
