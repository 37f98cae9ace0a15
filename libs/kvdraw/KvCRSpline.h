#pragma once

#include <deque>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "libs/kvdraw/KvSplinePoint.h"

class KvSmootherDelegate;

/// Smooths a finger path: takes sparse control points one at a time and
/// streams a dense run of points along a uniform Catmull-Rom curve through
/// them to its delegate. It lags one control point behind: a segment is
/// emitted once the point after it is known, and `end()` flushes the last one.
/// Each control point carries one value that is interpolated linearly.
///
/// One smoother serves one stroke: its window of recent points never empties.
/// The delegate is not owned. Main thread only.
class KvCRSpline : public engine::Ref {
public:
    /// Most control points kept; only the newest four shape the curve.
    static constexpr size_t kWindowCapacity = 5;
    static constexpr float kDefaultSegmentSize = 4.f;

    /// A new smoother (segment size 4 points, no delegate), autoreleased.
    static KvCRSpline* create();

    /// The same as addPoint(point, value, false).
    virtual void addPoint(const engine::Point& point, float value);
    /// Flushes the curve up to the last control point.
    virtual void end();
    /// Wanted spacing of emitted points, in design points (> 0).
    virtual float getSegmentSize();
    /// Ignores (and logs) a size that is not greater than 0.
    virtual void setSegmentSize(float size);
    virtual KvSmootherDelegate* getDelegate();
    virtual void setDelegate(KvSmootherDelegate* delegate);
    /// Adds one control point; `repeated` marks the copies `end()` adds and
    /// changes nothing in the step.
    virtual void addPoint(const engine::Point& point, float value, bool repeated);

    /// The control points now held, oldest first.
    const std::deque<KvSplinePoint>& getWindow() const { return window_; }

protected:
    KvCRSpline() = default;
    bool init() { return true; }

private:
    float segmentSize_ = kDefaultSegmentSize;
    KvSmootherDelegate* delegate_ = nullptr;
    std::deque<KvSplinePoint> window_;
};

/// Fills c[0..3] with the coefficients of one coordinate of the Catmull-Rom
/// segment from p1 to p2.
void CRCreateCoefficients(float* c, float p0, float p1, float p2, float p3);

/// The coordinate at parameter t in [0, 1] of a segment made by
/// CRCreateCoefficients (t = 0 gives p1, t = 1 gives p2).
float CRGetValue(float* c, float t);
