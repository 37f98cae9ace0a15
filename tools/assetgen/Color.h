#pragma once

#include <cstdint>

namespace skykick::assetgen {

/// A colour with components from 0 to 1 (not premultiplied).
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    /// From 0xRRGGBB and an alpha from 0 to 1.
    static constexpr Color hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                alpha};
    }
    /// The same colour with another alpha.
    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    /// Mixed towards white (t > 0) or black (t < 0) by |t|.
    constexpr Color shade(double t) const {
        return t >= 0 ? Color{r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}
                      : Color{r * (1 + t), g * (1 + t), b * (1 + t), a};
    }
};

}  // namespace skykick::assetgen
