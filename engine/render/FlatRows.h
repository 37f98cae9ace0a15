#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The runs of equal texels along the rows of a picture, with their colour:
/// where a part of a picture is one colour across (a vertical gradient such
/// as the sky), its colour along the rows is all that a linear filter can
/// read, and vertex colours can paint it without sampling the texture. Kept
/// are opaque runs of at least `kShortestRun` texels that lie in a stack of
/// at least `kShortestStack` rows, each one colour over the same span (a
/// sky, not a letter's stroke). Made once from the decoded pixels, on any
/// thread; read on the main thread.
class FlatRows {
public:
    static constexpr int kShortestRun = 4;
    static constexpr int kShortestStack = 64;

    FlatRows() = default;
    /// From RGBA pixels, rows from the top (`width * height * 4` bytes).
    FlatRows(const uint8_t* rgba, int width, int height);

    /// True when each row of [y0, y1) is one colour over all of [x0, x1)
    /// (the box lies inside the picture); `colours` then holds each row's
    /// colour, RGBA bytes as stored, top row first.
    bool rowColours(int x0, int y0, int x1, int y1, std::vector<uint32_t>& colours) const;

    /// Runs kept.
    size_t size() const { return runs_.size(); }

private:
    struct Run {
        uint16_t x0, x1;
        uint32_t rgba;
    };
    int width_ = 0, height_ = 0;
    // Row y's runs are runs_[rowStart_[y]] .. runs_[rowStart_[y + 1]], left to right.
    std::vector<uint32_t> rowStart_;
    std::vector<Run> runs_;
};

}  // namespace engine
