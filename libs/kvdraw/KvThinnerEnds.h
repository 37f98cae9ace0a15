#pragma once

#include "libs/kvdraw/KvLineDynamics.h"
#include "libs/kvdraw/KvRange.h"

/// Line dynamics that make a stroke look like a brush: the line swells from
/// a thin start to its full width over the rise time after the first point,
/// and thins out over the same time before the newest point. A finger that
/// rests on the first point (beyond the grace period) starts it thicker.
///
/// One object serves one line: it remembers that line's tapered ranges and
/// rest time. Widths in design points, times in seconds. Main thread only.
class KvThinnerEnds : public KvLineDynamics {
public:
    static constexpr float kDefaultMinWidth = 6.f;
    static constexpr float kDefaultRiseTime = 0.1f;

    /// New dynamics with the defaults (6 points, 0.1 s, no grace), autoreleased.
    static KvThinnerEnds* create();

    using KvLineDynamics::update;
    /// Sets the tapered widths of both ends and re-meshes the changed points.
    void refresh(KvLine* line) override;
    /// While the line has at most one point, counts rest time and refreshes.
    void update(float dt, KvLine* line) override;

    virtual float getMinWidth();
    virtual void setMinWidth(float width);
    virtual float getRiseTime();
    /// Ignores (and logs) a time that is not greater than 0.
    virtual void setRiseTime(float seconds);
    virtual float getFirstPointGracePeriod();
    virtual void setFirstPointGracePeriod(float seconds);
    /// Gives the points of the last start and end range the line's width back.
    virtual void clearPrevRangeOnLine(KvLine* line);

    float getRestTime() const { return restTime_; }
    const KvRange& getStartRange() const { return startRange_; }
    const KvRange& getEndRange() const { return endRange_; }

protected:
    KvThinnerEnds() = default;

private:
    float minWidth_ = kDefaultMinWidth;
    float riseTime_ = kDefaultRiseTime;
    float firstPointGracePeriod_ = 0.f;
    float restTime_ = 0.f;
    KvRange startRange_;
    KvRange endRange_;
};
