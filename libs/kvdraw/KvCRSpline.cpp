#include "libs/kvdraw/KvCRSpline.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "libs/kvdraw/KvSmootherDelegate.h"

namespace {

// A segment is never cut into more steps than this. Finger paths stay far
// below it; an absurd coordinate would otherwise stall the frame emitting
// millions of points.
constexpr double kMaxSegmentCount = 65536.0;

}  // namespace

void CRCreateCoefficients(float* c, float p0, float p1, float p2, float p3) {
    c[0] = p1 + p1;
    c[1] = p2 - p0;
    c[2] = ((p0 + p0) - p1 * 5.f) + p2 * 4.f - p3;
    c[3] = ((p1 * 3.f - p0) - p2 * 3.f) + p3;
}

float CRGetValue(float* c, float t) {
    return (c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t) * 0.5f;
}

KvCRSpline* KvCRSpline::create() {
    KvCRSpline* spline = new (std::nothrow) KvCRSpline();
    if (!spline) return nullptr;
    spline->autorelease();
    return spline;
}

void KvCRSpline::addPoint(const engine::Point& point, float value) {
    addPoint(point, value, false);
}

void KvCRSpline::end() {
    if (window_.empty()) return;
    const size_t n = window_.size();
    const int repeats = n >= 4 ? 1 : static_cast<int>(4 - n);
    // Copy: the window changes under the repeats.
    const KvSplinePoint last = window_.back();
    for (int i = 0; i < repeats; ++i) addPoint(last.position, last.value, true);
}

float KvCRSpline::getSegmentSize() {
    return segmentSize_;
}

void KvCRSpline::setSegmentSize(float size) {
    if (!(size > 0.f)) {
        engine::log("KvCRSpline: segment size %f ignored, it must be greater than 0", size);
        return;
    }
    segmentSize_ = size;
}

KvSmootherDelegate* KvCRSpline::getDelegate() {
    return delegate_;
}

void KvCRSpline::setDelegate(KvSmootherDelegate* delegate) {
    delegate_ = delegate;
}

void KvCRSpline::addPoint(const engine::Point& point, float value, bool /*repeated*/) {
    // The first point of a stroke is shown at once, without the lag.
    if (window_.empty() && delegate_) delegate_->addSmoothedPoint(point, value);

    window_.emplace_back(point, value);
    if (window_.size() > kWindowCapacity) window_.pop_front();

    const size_t n = window_.size();
    if (n <= 2) return;

    // With three points the first serves as its own predecessor.
    const KvSplinePoint& p0 = window_[n >= 4 ? n - 4 : 0];
    const KvSplinePoint& p1 = window_[n - 3];
    const KvSplinePoint& p2 = window_[n - 2];
    const KvSplinePoint& p3 = window_[n - 1];

    const float length = (p2.position - p1.position).length();
    double steps = std::ceil(length / segmentSize_) + 1.0;
    if (!std::isfinite(steps) || steps > kMaxSegmentCount) {
        engine::log("KvCRSpline: segment of length %f cut into %d steps", length,
                    static_cast<int>(kMaxSegmentCount));
        steps = kMaxSegmentCount;
    }
    const int segmentCount = static_cast<int>(steps);

    float xs[4];
    float ys[4];
    CRCreateCoefficients(xs, p0.position.x, p1.position.x, p2.position.x, p3.position.x);
    CRCreateCoefficients(ys, p0.position.y, p1.position.y, p2.position.y, p3.position.y);

    if (!delegate_) return;
    // Copies: the delegate may call back into the smoother.
    const KvSplinePoint start = p1;
    const KvSplinePoint finish = p2;
    KvSmootherDelegate* delegate = delegate_;
    delegate->addSmoothedPoint(start.position, start.value);
    for (int i = 1; i < segmentCount; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segmentCount);
        delegate->addSmoothedPoint(engine::Point(CRGetValue(xs, t), CRGetValue(ys, t)),
                                   (finish.value - start.value) * t + start.value);
    }
    delegate->addSmoothedPoint(finish.position, finish.value);
}
