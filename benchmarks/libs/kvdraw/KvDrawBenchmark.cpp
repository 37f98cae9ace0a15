// Costs of the line drawing library.
//
// BM_AddPoint: building whole strokes of 10, 1 000 and 100 000 points; the
// "per_point" counter is the cost of one added point. Meshing is incremental,
// so it stays flat as strokes grow.
//
// BM_AgedTrail: the kick control's swipe trail at 60 frames per second: each
// frame new finger samples arrive and the trail is aged to its last 0.2 s
// (re-meshed whole, red-line colours included). Time is per frame, in µs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "libs/kvdraw/KvCRSpline.h"
#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/KvExtrudedLine.h"
#include "libs/kvdraw/KvThinnerEnds.h"
#include "libs/kvdraw/SlashLine.h"

namespace {

constexpr float kFrameSeconds = 1.f / 60.f;
constexpr double kTrailSeconds = 0.2;

enum LineKind { kPlain = 0, kSmoothed = 1, kThinnerEnds = 2 };

// A wavy path that climbs steadily, so no point is dropped as too close.
engine::Point strokePoint(int i, float spacing) {
    return engine::Point(160.f + 100.f * std::sin(0.05f * float(i)), spacing * float(i));
}

void BM_AddPoint(benchmark::State& state) {
    const int points = int(state.range(0));
    const auto kind = LineKind(state.range(1));
    // Smoothed input points lie farther apart: the spline fills in between.
    const float spacing = kind == kSmoothed ? 12.f : 3.f;
    for (auto _ : state) {
        KvExtrudedLine* line = KvExtrudedLine::create();
        if (kind == kSmoothed) line->setSmoother(KvCRSpline::create());
        if (kind == kThinnerEnds) line->setLineDynamics(KvThinnerEnds::create());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < points; ++i)
            line->addPoint(strokePoint(i, spacing), float(i) * kFrameSeconds);
        line->end();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        benchmark::DoNotOptimize(line->getStripArrays().size());
        engine::AutoreleasePool::getInstance().drain();
    }
    state.counters["per_point"] =
        benchmark::Counter(double(points) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(int64_t(points) * state.iterations());
}
BENCHMARK(BM_AddPoint)
    ->ArgNames({"points", "kind"})
    ->ArgsProduct({{10, 1000, 100000}, {kPlain, kSmoothed, kThinnerEnds}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The trail of a finger circling the screen once a second.
class AgedTrail {
public:
    explicit AgedTrail(bool withDraw)
        : drawing_(KvDrawing::create()),
          renderer_(withDraw ? engine::createRenderer(engine::RendererKind::Null) : nullptr) {
        drawing_->retain();
        trail_ = SlashLine::create();
        trail_->setSmoother(KvCRSpline::create());
        trail_->setLineDynamics(nullptr);
        trail_->setWidth(24.f);
        engine::Texture2D* texture =
            engine::Texture2D::createWithPixels(std::vector<uint8_t>(32 * 32 * 4, 255), 32, 32);
        trail_->setBrushTexture(texture);
        trail_->setEndpointTexture(texture);
        drawing_->addElement(trail_);
        engine::AutoreleasePool::getInstance().drain();
    }
    ~AgedTrail() {
        drawing_->release();
        engine::AutoreleasePool::getInstance().drain();
    }

    void frame(int samplesPerFrame) {
        for (int s = 0; s < samplesPerFrame; ++s) {
            const float t =
                float(frames_) * kFrameSeconds + float(s) * kFrameSeconds / float(samplesPerFrame);
            const float angle = 2.f * engine::kPi * t;
            trail_->addPoint(
                engine::Point(160.f + 120.f * std::cos(angle), 240.f + 200.f * std::sin(angle)),
                drawing_->getTime());
        }
        drawing_->update(kFrameSeconds);
        trail_->setUsesRedLine(true);
        trail_->setRedLinePos(engine::Point(0.f, 300.f));
        trail_->removeBeforeTime(float(double(drawing_->getTime()) - kTrailSeconds));
        if (renderer_) {
            renderer_->beginFrame();
            drawing_->visit(*renderer_, engine::AffineTransform::identity());
            renderer_->endFrame();
        }
        ++frames_;
    }
    size_t pointCount() const { return trail_->getPoints().size(); }

private:
    KvDrawing* drawing_;
    SlashLine* trail_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    long frames_ = 0;
};

void BM_AgedTrail(benchmark::State& state) {
    const int samplesPerFrame = int(state.range(0));
    AgedTrail trail(state.range(1) != 0);
    // Half a second first, so the trail has reached its steady length.
    for (int i = 0; i < 30; ++i) trail.frame(samplesPerFrame);
    for (auto _ : state) trail.frame(samplesPerFrame);
    state.counters["trail_points"] = double(trail.pointCount());
}
BENCHMARK(BM_AgedTrail)
    ->ArgNames({"samples_per_frame", "draw"})
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
