#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/FlatRows.h"

namespace engine {

/// Which parts of a picture are wholly opaque, in cells of `kCell` × `kCell`
/// pixels: a cell is opaque when every pixel in it has alpha 255. Made once
/// from the decoded pixels (a picture that is opaque where it is drawn can be
/// drawn with blending off, and hides whatever lies under it). One bit a
/// cell: 32 kB for a 2048 × 2048 sheet. Made on any thread (the decoders'),
/// asked on the main thread: it remembers its last answers, since a sprite
/// asks the same question every frame. It also knows the cells that are
/// clear (alpha 0 throughout) or faint (alpha at most `kFaintAlpha`), so a
/// quad can be cut down to the part of its picture that adds anything.
class OpacityMap {
public:
    static constexpr int kCell = 4;
    /// The largest alpha of a faint texel. Premultiplied, its colour is no
    /// larger, so under the additive blend that weighs the colour by alpha
    /// again (source alpha, one) it adds at most 11 * 11 / 255 = 0.47 of a
    /// level: nothing, once rounded into an 8-bit target.
    static constexpr int kFaintAlpha = 11;

    /// A texel rectangle [x0, x1) × [y0, y1), rows from the top.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    OpacityMap() = default;
    /// From RGBA pixels, rows from the top (`width * height * 4` bytes).
    OpacityMap(const uint8_t* rgba, int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// Some cell is opaque.
    bool anyOpaque() const { return opaqueCells_ > 0; }
    /// Every cell is opaque.
    bool allOpaque() const { return opaqueCells_ > 0 && opaqueCells_ == cellsWide_ * cellsHigh_; }

    /// True when every pixel of `box` (clipped to the picture) is opaque, as
    /// far as the cells tell: every cell it touches is opaque.
    bool isOpaque(const Box& box) const;
    /// A large rectangle inside `box` that is wholly opaque: the whole box
    /// when it is, otherwise the tallest band of whole rows or the widest
    /// band of whole columns, whichever covers more. Empty when none is.
    Box opaquePart(const Box& box) const;

    /// An octagon in texel coordinates (x to the right, y down): the points
    /// with x in [x0, x1], y in [y0, y1], x + y in [sum0, sum1] and x - y in
    /// [diff0, diff1]. Empty when x1 <= x0 or y1 <= y0.
    struct Octagon {
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0, sum0 = 0, sum1 = 0, diff0 = 0, diff1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    /// Where in `box` a linearly filtered sample can read a texel of alpha
    /// above `quietAlpha` (0: any texel that is not clear): the octagon
    /// around those cells, one texel wider on every side for the filter's
    /// neighbour. A sample outside it reads only texels of alpha
    /// `quietAlpha` or less. Small pictures (particles) know each cell's
    /// largest alpha; larger ones only tell clear and faint cells apart, so
    /// their `quietAlpha` counts as 0 below `kFaintAlpha`, else as it.
    Octagon visibleHull(const Box& box, int quietAlpha) const;

    /// Where the picture is one colour along its rows (made with the map).
    const FlatRows& flatRows() const { return flatRows_; }

private:
    bool cell(const std::vector<uint64_t>& bits, int cx, int cy) const {
        return (bits[size_t(cy) * wordsPerRow_ + size_t(cx >> 6)] >> (cx & 63)) & 1u;
    }
    // Cells [cx0, cx1) of cell row cy are all opaque.
    bool rowOpaque(int cy, int cx0, int cx1) const;
    // The cell span that a texel box touches, clipped to the picture.
    bool cellSpan(const Box& box, int& cx0, int& cy0, int& cx1, int& cy1) const;

    struct Answer {
        Box box;
        Box part;
        bool whole = false;
        bool used = false;
    };
    const Answer& answer(const Box& box) const;

    struct HullAnswer {
        Box box;
        int quietAlpha = 0;
        bool used = false;
        Octagon hull;
    };

    int width_ = 0, height_ = 0;
    int cellsWide_ = 0, cellsHigh_ = 0;
    size_t wordsPerRow_ = 0;
    int opaqueCells_ = 0;
    std::vector<uint64_t> bits_;
    // Cells whose every alpha is 0, and at most kFaintAlpha.
    std::vector<uint64_t> clearBits_, faintBits_;
    // Each cell's largest alpha, for pictures of up to kMostAlphaCells cells.
    static constexpr int kMostAlphaCells = 128 * 128;
    std::vector<uint8_t> cellMax_;
    FlatRows flatRows_;
    mutable Answer answers_[8];
    mutable unsigned nextAnswer_ = 0;
    mutable HullAnswer hulls_[24];
    mutable unsigned nextHull_ = 0;
};

}  // namespace engine
