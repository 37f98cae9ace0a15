/*
 * Finds the tall one-colour stacks of an RGBA picture once, then tells from them whether a box is
 * one colour along each row. The constructor probes sparse rows and columns, follows each run it
 * hits up and down, and packs the kept ones into one array with a start index per row.
 * `rowColours` reads only these, not the pixels.
 */
#include "engine/render/FlatRows.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Rows looked at first; any stack of kShortestStack rows holds at least one.
constexpr int kSampleEvery = FlatRows::kShortestStack / 2;

}  // namespace

// Run ends are stored in 16 bits, so a wider picture is refused. Refused input leaves the size at
// 0, and `rowColours` then returns false before reading the empty row index.
FlatRows::FlatRows(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > 0xFFFF) return;
    width_ = width, height_ = height;
    auto texel = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, rgba + (size_t(y) * size_t(width) + size_t(x)) * 4, sizeof v);
        return v;
    };
    auto opaque = [&](int x, int y) { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] == 255; };
    // The run of equal opaque texels around (x, y).
    auto runAround = [&](int x, int y, int& x0, int& x1) {
        const uint32_t c = texel(x, y);
        x0 = x, x1 = x + 1;
        while (x0 > 0 && texel(x0 - 1, y) == c) --x0;
        while (x1 < width && texel(x1, y) == c) ++x1;
    };
    auto flatOver = [&](int y, int x0, int x1) {
        // One alpha test does for the whole span, since the other texels must equal the first in
        // all four bytes.
        if (!opaque(x0, y)) return false;
        const uint32_t c = texel(x0, y);
        for (int x = x0 + 1; x < x1; ++x)
            if (texel(x, y) != c) return false;
        return true;
    };
    std::vector<std::vector<Run>> rows(static_cast<size_t>(height));
    auto known = [&](int y, int x0) {
        for (const Run& r : rows[size_t(y)])
            if (r.x0 == x0) return true;
        return false;
    };
    // A run on a sampled row is followed up and down while the rows stay
    // one colour over it; a stack tall enough is kept, each row's run whole.
    for (int ys = 0; ys < height; ys += kSampleEvery) {
        for (int c = 0; c < width;) {
            int x0 = c, x1 = c + 1;
            if (opaque(c, ys)) runAround(c, ys, x0, x1);
            // Any run of kShortestRun texels holds a multiple of it.
            const int next = (x1 + kShortestRun - 1) / kShortestRun * kShortestRun;
            // Probed columns are multiples of 4: a run [5, 9) is met at column 8, and the next
            // probe is at 12.
            if (x1 - x0 < kShortestRun || known(ys, x0)) {
                c = std::max(next, c + kShortestRun);
                continue;
            }
            c = next;
            int top = ys, bottom = ys + 1;
            while (top > 0 && flatOver(top - 1, x0, x1)) --top;
            while (bottom < height && flatOver(bottom, x0, x1)) ++bottom;
            if (bottom - top < kShortestStack) continue;
            for (int y = top; y < bottom; ++y) {
                int r0 = 0, r1 = 0;
                // The row's own run may reach past the sampled span: with [8, 20) sampled, a row
                // flat over [4, 30) keeps all of that. Several stacks can share such a run, so its
                // left end is checked first.
                runAround(x0, y, r0, r1);
                if (!known(y, r0)) rows[size_t(y)].push_back({uint16_t(r0), uint16_t(r1), texel(x0, y)});
            }
        }
    }
    rowStart_.reserve(size_t(height) + 1);
    for (std::vector<Run>& row : rows) {
        rowStart_.push_back(uint32_t(runs_.size()));
        std::sort(row.begin(), row.end(), [](const Run& a, const Run& b) { return a.x0 < b.x0; });
        runs_.insert(runs_.end(), row.begin(), row.end());
    }
    rowStart_.push_back(uint32_t(runs_.size()));
}

bool FlatRows::rowColours(int x0, int y0, int x1, int y1, std::vector<uint32_t>& colours) const {
    colours.clear();
    if (x0 < 0 || y0 < 0 || x1 > width_ || y1 > height_ || x1 <= x0 || y1 <= y0) return false;
    colours.reserve(size_t(y1 - y0));
    for (int y = y0; y < y1; ++y) {
        bool found = false;
        for (uint32_t r = rowStart_[size_t(y)]; r < rowStart_[size_t(y) + 1] && !found; ++r) {
            const Run& run = runs_[r];
            if (run.x0 <= x0 && run.x1 >= x1) {
                colours.push_back(run.rgba);
                found = true;
            }
        }
        // Rows above this one have already left their colours in `colours`, so its contents count
        // only after true.
        if (!found) return false;
    }
    return true;
}

}  // namespace engine
