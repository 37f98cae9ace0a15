/*
 * Tapers both ends of a line by rewriting point widths. Each refresh first undoes the tapers of
 * the previous one, then finds the two end ranges by drawing time, writes their widths and has the
 * line re-mesh the old and new ranges together. The ranges and the rest time persist between
 * calls, so an object must not be shared between lines.
 */
#include "libs/kvdraw/KvThinnerEnds.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>

#include "engine/base/Log.h"
#include "libs/kvdraw/KvLine.h"

KvThinnerEnds* KvThinnerEnds::create() {
    KvThinnerEnds* dynamics = new (std::nothrow) KvThinnerEnds();
    if (!dynamics) return nullptr;
    dynamics->autorelease();
    return dynamics;
}

void KvThinnerEnds::update(float dt, KvLine* line) {
    // Rest time grows only until a second point arrives; after that the total is frozen but still
    // shapes the start in every later refresh.
    if (!line || line->getPoints().size() > 1) return;
    restTime_ += dt;
    refresh(line);
}

float KvThinnerEnds::getMinWidth() {
    return minWidth_;
}
void KvThinnerEnds::setMinWidth(float width) {
    minWidth_ = width;
}
float KvThinnerEnds::getRiseTime() {
    return riseTime_;
}
void KvThinnerEnds::setRiseTime(float seconds) {
    // The tapers divide by the rise time.
    if (!(seconds > 0.f)) {
        engine::log("KvThinnerEnds: rise time %f ignored, it must be greater than 0", seconds);
        return;
    }
    riseTime_ = seconds;
}
float KvThinnerEnds::getFirstPointGracePeriod() {
    return firstPointGracePeriod_;
}
void KvThinnerEnds::setFirstPointGracePeriod(float seconds) {
    firstPointGracePeriod_ = seconds;
}

void KvThinnerEnds::clearPrevRangeOnLine(KvLine* line) {
    std::deque<KvLinePoint>& points = line->getPoints();
    const int n = static_cast<int>(points.size());
    const float width = line->getWidth();
    // Points may have left the line since the ranges were stored.
    for (const KvRange& range : {startRange_, endRange_}) {
        for (int i = std::max(range.location, 0); i < std::min(range.max(), n); ++i)
            points[i].width = width;
    }
}

void KvThinnerEnds::refresh(KvLine* line) {
    if (!line) return;
    std::deque<KvLinePoint>& p = line->getPoints();
    const int n = static_cast<int>(p.size());
    if (n == 0) return;

    // Must come before the new widths are written: points that were near the newest end last time
    // may now lie in the middle, where no taper writes, and would otherwise stay thin.
    clearPrevRangeOnLine(line);

    const float w = line->getWidth();
    const float e = std::max(0.f, restTime_ - firstPointGracePeriod_);
    const float t0 = p[0].time;
    const float tn = p[n - 1].time;

    // The start range covers the points within the rise time of the first
    // one (the rest counting as time already spent there).
    int s = n;
    // The first point past the rise time still belongs to the start range, hence i + 1. If none is
    // past it, s stays n and the whole line is start.
    for (int i = 0; i < n; ++i) {
        if ((p[i].time + e) - t0 > riseTime_) {
            s = i + 1;
            break;
        }
    }
    // The end range covers the points within the rise time of the newest.
    int r = 0;
    for (int i = n - 1; i >= 0; --i) {
        if (tn - p[i].time > riseTime_) {
            r = i;
            break;
        }
    }

    float peak = w;
    // Example with width 40, minimum 6, rise time 0.1, no rest and points at 0, 0.03, 0.06 and
    // 0.09 s: s = 4 and r = 0 overlap, so both become 2. The peak is 40 * 0.03 / 0.1 = 12, and the
    // widths come out as 6, 9, 12, 9.
    if (r < s) {
        // A line short in time: both tapers meet in the middle, below full width.
        int m = static_cast<int>(std::ceil((static_cast<float>(r) + static_cast<float>(s)) / 2.0));
        m = std::min(m, n);
        s = r = m;
        peak = std::max(w * ((p[std::max(m - 1, 0)].time + e) - t0) / riseTime_, minWidth_);
    }

    // A rest of 0.05 s beyond the grace period, with rise time 0.1 and width 40, starts a single
    // point at 20 instead of the minimum. The cap in the loop keeps a longer rest from exceeding
    // the line's width.
    const float startWidth = std::max(std::min(peak, (e / riseTime_) * w), minWidth_);
    for (int i = 0; i < s; ++i) {
        const float width =
            (peak - startWidth) * (static_cast<float>(i) / static_cast<float>(s)) + startWidth;
        p[i].width = std::min(width, w);
    }

    int endEnd = n;
    if (n <= 1) endEnd = r;
    for (int i = endEnd - 1; i >= r; --i) {
        const float width =
            (peak - minWidth_) * (static_cast<float>(n - i) / static_cast<float>(n - r)) +
            minWidth_;
        p[i].width = std::min(width, w);
    }

    const KvRange newStart(0, s);
    const KvRange newEnd(r, endEnd - r);
    // The old ranges are included because their widths were reset above, so their mesh is out of
    // date even where no new taper lies.
    const KvRange startUnion = KvRange::unionRange(startRange_, newStart);
    const KvRange endUnion = KvRange::unionRange(endRange_, newEnd);
    line->refreshPointsFromTo(startUnion.location, startUnion.max());
    line->refreshPointsFromTo(endUnion.location, endUnion.max());
    startRange_ = newStart;
    endRange_ = newEnd;
}
