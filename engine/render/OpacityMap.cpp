/*
 * Boils a picture's alpha down to per-cell bits once, then answers rectangle queries from those
 * bits without touching the pixels again. The constructor fills the opaque, clear and faint bit
 * rows that the queries read. `isOpaque` and `opaquePart` are two views of one remembered result
 * from `answer`, while `visibleHull` keeps its own store of results. Both stores are written
 * inside const methods with no lock, so one map must be queried from one thread at a time.
 */
#include "engine/render/OpacityMap.h"

#include <algorithm>
#include <cstring>

namespace engine {

OpacityMap::OpacityMap(const uint8_t* rgba, int width, int height)
    : width_(width), height_(height), flatRows_(rgba, width, height) {
    if (!rgba || width <= 0 || height <= 0) {
        // With zero sizes `cellSpan` refuses every box, so no query goes on to index the empty bit
        // vectors.
        width_ = height_ = 0;
        return;
    }
    // Rounded up, so a partial cell at the right or bottom edge still counts: a width of 10 gives
    // 3 cells, the last 2 pixels wide. Each cell row starts on a fresh word, so 65 cells take 2
    // words.
    cellsWide_ = (width + kCell - 1) / kCell;
    cellsHigh_ = (height + kCell - 1) / kCell;
    wordsPerRow_ = size_t(cellsWide_ + 63) / 64;
    bits_.assign(wordsPerRow_ * size_t(cellsHigh_), 0);
    clearBits_.assign(bits_.size(), 0);
    faintBits_.assign(bits_.size(), 0);
    // Per cell of the current cell row: the AND and the largest of its
    // pixels' alphas.
    std::vector<uint8_t> cellAlpha(static_cast<size_t>(cellsWide_)), cellMax(cellAlpha.size());
    // When this is false `cellMax_` stays empty, which is how `visibleHull` knows to fall back on
    // the bits. The limit equals a 512 × 512 picture.
    const bool keepAlphas = cellsWide_ * cellsHigh_ <= kMostAlphaCells;
    if (keepAlphas) cellMax_.assign(size_t(cellsWide_) * size_t(cellsHigh_), 0);
    for (int cy = 0; cy < cellsHigh_; ++cy) {
        std::fill(cellAlpha.begin(), cellAlpha.end(), uint8_t(255));
        std::fill(cellMax.begin(), cellMax.end(), uint8_t(0));
        const int rowEnd = std::min(height, (cy + 1) * kCell);
        for (int y = cy * kCell; y < rowEnd; ++y) {
            const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
            for (int cx = 0; cx < cellsWide_; ++cx) {
                const int x0 = cx * kCell, x1 = std::min(width, x0 + kCell);
                uint8_t a = cellAlpha[size_t(cx)], most = cellMax[size_t(cx)];
                // The AND stays 255 only if every alpha is 255, since any other value clears a bit
                // for good.
                for (int x = x0; x < x1; ++x) a &= row[size_t(x) * 4 + 3], most = std::max(most, row[size_t(x) * 4 + 3]);
                cellAlpha[size_t(cx)] = a;
                cellMax[size_t(cx)] = most;
            }
        }
        uint64_t* words = &bits_[size_t(cy) * wordsPerRow_];
        for (int cx = 0; cx < cellsWide_; ++cx) {
            const uint64_t bit = uint64_t(1) << (cx & 63);
            if (keepAlphas) cellMax_[size_t(cy) * size_t(cellsWide_) + size_t(cx)] = cellMax[size_t(cx)];
            if (cellMax[size_t(cx)] == 0) clearBits_[size_t(cy) * wordsPerRow_ + size_t(cx >> 6)] |= bit;
            if (cellMax[size_t(cx)] <= kFaintAlpha) faintBits_[size_t(cy) * wordsPerRow_ + size_t(cx >> 6)] |= bit;
            if (cellAlpha[size_t(cx)] != 255) continue;
            words[cx >> 6] |= uint64_t(1) << (cx & 63);
            ++opaqueCells_;
        }
    }
}

bool OpacityMap::rowOpaque(int cy, int cx0, int cx1) const {
    const uint64_t* words = &bits_[size_t(cy) * wordsPerRow_];
    for (int cx = cx0; cx < cx1;) {
        const int bit = cx & 63;
        const int n = std::min(64 - bit, cx1 - cx);
        // Tests up to 64 cells at once. Cells 60 to 69 take two steps: 4 bits from bit 60, then 6
        // bits from bit 0 of the next word. A full word is handled apart because shifting a 64-bit
        // value by 64 is undefined.
        const uint64_t mask = (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << bit;
        if ((words[cx >> 6] & mask) != mask) return false;
        cx += n;
    }
    return true;
}

bool OpacityMap::cellSpan(const Box& box, int& cx0, int& cy0, int& cx1, int& cy1) const {
    const int x0 = std::max(0, box.x0), y0 = std::max(0, box.y0);
    const int x1 = std::min(width_, box.x1), y1 = std::min(height_, box.y1);
    if (x1 <= x0 || y1 <= y0) return false;
    // Start rounds down and end rounds up, so partly touched cells are included: texels 5 to 8
    // give cells 1 and 2. A see-through pixel just outside the box can therefore make the answer
    // "not opaque", but never the reverse.
    cx0 = x0 / kCell, cy0 = y0 / kCell;
    cx1 = (x1 + kCell - 1) / kCell, cy1 = (y1 + kCell - 1) / kCell;
    return true;
}

const OpacityMap::Answer& OpacityMap::answer(const Box& box) const {
    for (const Answer& a : answers_)
        if (a.used && a.box.x0 == box.x0 && a.box.y0 == box.y0 && a.box.x1 == box.x1 && a.box.y1 == box.y1)
            return a;
    // The slots are reused in turn, so the ninth different box overwrites the oldest. The returned
    // reference holds only until its slot is reused; callers copy what they need at once.
    Answer& a = answers_[nextAnswer_++ % (sizeof answers_ / sizeof answers_[0])];
    a = Answer();
    // Marked before the early return, so an empty result is remembered too.
    a.used = true;
    a.box = box;
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    if (!anyOpaque() || !cellSpan(box, cx0, cy0, cx1, cy1)) return a;
    const Box clipped{std::max(0, box.x0), std::max(0, box.y0), std::min(width_, box.x1), std::min(height_, box.y1)};

    // The tallest run of whole opaque cell rows, and the columns opaque in
    // every row.
    std::vector<uint64_t> columns(wordsPerRow_, ~uint64_t(0));
    int bestRow0 = 0, bestRows = 0;
    for (int cy = cy0, run0 = cy0; cy < cy1; ++cy) {
        if (rowOpaque(cy, cx0, cx1)) {
            if (cy + 1 - run0 > bestRows) bestRows = cy + 1 - run0, bestRow0 = run0;
        } else {
            // A failing row ends the run; the next can start only below it.
            run0 = cy + 1;
        }
        const uint64_t* words = &bits_[size_t(cy) * wordsPerRow_];
        for (size_t w = size_t(cx0 >> 6); w <= size_t((cx1 - 1) >> 6); ++w) columns[w] &= words[w];
    }
    if (bestRows == cy1 - cy0) {
        a.whole = true;
        a.part = clipped;
        return a;
    }
    int bestCol0 = 0, bestCols = 0;
    for (int cx = cx0, run0 = cx0; cx < cx1; ++cx) {
        if ((columns[size_t(cx >> 6)] >> (cx & 63)) & 1u) {
            if (cx + 1 - run0 > bestCols) bestCols = cx + 1 - run0, bestCol0 = run0;
        } else {
            run0 = cx + 1;
        }
    }
    // Compared in cells: in a span 10 wide and 6 high, 3 full rows (30) beat 4 full columns (24).
    // An opaque block that spans neither direction yields nothing.
    const long rowArea = long(bestRows) * long(cx1 - cx0), colArea = long(bestCols) * long(cy1 - cy0);
    Box part = clipped;
    if (rowArea >= colArea && bestRows > 0) {
        // Cells may stick out of the box, so the band is trimmed back to it.
        part.y0 = std::max(clipped.y0, bestRow0 * kCell);
        part.y1 = std::min(clipped.y1, (bestRow0 + bestRows) * kCell);
    } else if (bestCols > 0) {
        part.x0 = std::max(clipped.x0, bestCol0 * kCell);
        part.x1 = std::min(clipped.x1, (bestCol0 + bestCols) * kCell);
    } else {
        part = Box();
    }
    a.part = part;
    return a;
}

bool OpacityMap::isOpaque(const Box& box) const { return answer(box).whole; }

OpacityMap::Box OpacityMap::opaquePart(const Box& box) const { return answer(box).part; }

OpacityMap::Octagon OpacityMap::visibleHull(const Box& box, int quietAlpha) const {
    // Done before the lookup, so equivalent thresholds share one slot. Rounding down can only
    // enlarge the hull.
    if (cellMax_.empty()) quietAlpha = quietAlpha >= kFaintAlpha ? kFaintAlpha : 0;
    for (const HullAnswer& a : hulls_)
        if (a.used && a.quietAlpha == quietAlpha && a.box.x0 == box.x0 && a.box.y0 == box.y0 &&
            a.box.x1 == box.x1 && a.box.y1 == box.y1)
            return a.hull;
    HullAnswer& a = hulls_[nextHull_++ % (sizeof hulls_ / sizeof hulls_[0])];
    a = HullAnswer();
    a.used = true;
    a.box = box;
    a.quietAlpha = quietAlpha;
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    if (!cellSpan(box, cx0, cy0, cx1, cy1)) return a.hull;
    const std::vector<uint64_t>& nothing = quietAlpha >= kFaintAlpha ? faintBits_ : clearBits_;
    auto quiet = [&](int cx, int cy) {
        if (!cellMax_.empty()) return int(cellMax_[size_t(cy) * size_t(cellsWide_) + size_t(cx)]) <= quietAlpha;
        return cell(nothing, cx, cy);
    };
    bool any = false;
    Octagon& o = a.hull;
    for (int cy = cy0; cy < cy1; ++cy)
        for (int cx = cx0; cx < cx1; ++cx) {
            if (quiet(cx, cy)) continue;
            // The cell's texels, widened by the neighbour a filter reads.
            const float x0 = float(cx * kCell - 1), x1 = float(cx * kCell + kCell + 1);
            const float y0 = float(cy * kCell - 1), y1 = float(cy * kCell + kCell + 1);
            if (!any) {
                // The first cell seeds all bounds, as the default zeros would stretch the hull to
                // the origin. The diagonal limits come from opposite corners: cell (2, 1) spans x
                // 7 to 13 and y 3 to 9, giving sums 10 to 22 and differences -2 to 10.
                o = {x0, x1, y0, y1, x0 + y0, x1 + y1, x0 - y1, x1 - y0};
                any = true;
                continue;
            }
            o.x0 = std::min(o.x0, x0), o.x1 = std::max(o.x1, x1);
            o.y0 = std::min(o.y0, y0), o.y1 = std::max(o.y1, y1);
            o.sum0 = std::min(o.sum0, x0 + y0), o.sum1 = std::max(o.sum1, x1 + y1);
            o.diff0 = std::min(o.diff0, x0 - y1), o.diff1 = std::max(o.diff1, x1 - y0);
        }
    return a.hull;
}

}  // namespace engine
