#pragma once

#include <string>

namespace skykick::assetgen {

class Canvas;

/// Draws every picture of the game by name onto a Canvas sized as the
/// resource table says. The drawing is in points, so the same code gives the
/// normal and the hd set.
class PicturePainter {
public:
    /// Draws the picture; false when no painter knows the name.
    static bool paint(const std::string& name, Canvas& canvas);
    /// Whether a painter exists for the name.
    static bool knows(const std::string& name);
};

}  // namespace skykick::assetgen
