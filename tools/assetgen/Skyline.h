/*
 * Tracks how far each column of a strip is filled, measured down from the top, and finds the
 * highest free place for each new rectangle. place searches the segments, then raise rewrites
 * them, so each call depends on those before it.
 */
#pragma once

#include <algorithm>
#include <vector>

namespace skykick::assetgen {

/// Bottom-left skyline packing of rectangles into a strip of a given width:
/// each rectangle (give them tallest first) goes where its top ends lowest.
class Skyline {
public:
    explicit Skyline(int width) : segments_{{0, 0, width}} {}
    /// The skyline over columns already filled to `heights[x]` from the top.
    static Skyline fromColumns(const std::vector<int>& heights) {
        Skyline s(0);
        s.segments_.clear();
        for (size_t x = 0; x < heights.size(); ++x) {
            if (!s.segments_.empty() && s.segments_.back().y == heights[x]) ++s.segments_.back().width;
            else s.segments_.push_back({int(x), heights[x], 1});
        }
        return s;
    }

    bool place(int w, int h, int maxHeight, int& outX, int& outY) {
        // Tops are never negative, so -1 means nothing fits yet; outX and outY stay untouched
        // then.
        int bestY = -1, bestX = 0;
        for (size_t i = 0; i < segments_.size(); ++i) {
            int x = segments_[i].x, top = 0, covered = 0;
            for (size_t j = i; j < segments_.size() && covered < w; ++j) {
                top = std::max(top, segments_[j].y);
                covered += segments_[j].width;
            }
            if (covered < w || top + h > maxHeight) continue;
            // A strict comparison gives ties to the leftmost place.
            if (bestY < 0 || top < bestY) bestY = top, bestX = x;
        }
        if (bestY < 0) return false;
        raise(bestX, w, bestY + h);
        outX = bestX;
        outY = bestY;
        return true;
    }
    int height() const {
        int h = 0;
        for (const Segment& s : segments_) h = std::max(h, s.y);
        return h;
    }

private:
    struct Segment {
        int x, y, width;
    };
    // Cuts the span x to x + w out of the old segments, keeping what sticks out on either side. In
    // a strip 1024 wide, 364 x 884 at 0 leaves {0, 884, 364} and {364, 0, 660}.
    void raise(int x, int w, int y) {
        std::vector<Segment> next;
        for (const Segment& s : segments_) {
            int end = s.x + s.width;
            if (end <= x || s.x >= x + w) {
                next.push_back(s);
                continue;
            }
            if (s.x < x) next.push_back({s.x, s.y, x - s.x});
            if (end > x + w) next.push_back({x + w, s.y, end - (x + w)});
        }
        next.push_back({x, y, w});
        std::sort(next.begin(), next.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
        segments_ = next;
    }
    // Sorted by x and without gaps or overlaps, which place relies on when it adds up widths.
    std::vector<Segment> segments_;
};

}  // namespace skykick::assetgen
