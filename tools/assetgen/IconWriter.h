#pragma once

#include <string>

namespace skykick::assetgen {

class FontLibrary;

/// The application's icon, the ball's picture drawn again at each usual
/// desktop size, as "<dir><N>x<N>/apps/<name>.png" (the hicolor theme's layout).
class IconWriter {
public:
    static bool write(const std::string& dir, const std::string& name, const FontLibrary& fonts);
};

}  // namespace skykick::assetgen
