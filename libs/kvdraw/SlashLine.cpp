/*
 * Shapes, colours and ages the trail of a swipe. Every re-mesh goes through `refreshPointsFromTo`,
 * which first recomputes all widths, then lets the base build the ribbon and finally paints the
 * red-line colours over it. `removeBeforeTime` drops old points from the front and re-meshes the
 * whole trail, since each width depends on the point count.
 */
#include "libs/kvdraw/SlashLine.h"

#include <algorithm>
#include <new>

#include "engine/render/TextureCache.h"

namespace {

const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kRed(255, 0, 0, 255);

constexpr float kTutorialTrailWidth = 50.f;
const char* const kBrushTextureFile = "line.png";
const char* const kEndpointTextureFile = "line-endpoint.png";

}  // namespace

SlashLine* SlashLine::create() {
    SlashLine* line = new (std::nothrow) SlashLine();
    if (!line) return nullptr;
    line->autorelease();
    return line;
}

bool SlashLine::getUsesRedLine() {
    return usesRedLine_;
}
void SlashLine::setUsesRedLine(bool uses) {
    usesRedLine_ = uses;
}
const engine::Point& SlashLine::getRedLinePos() {
    return redLinePos_;
}
void SlashLine::setRedLinePos(const engine::Point& position) {
    redLinePos_ = position;
}

void SlashLine::updateWidth() {
    const int n = static_cast<int>(points_.size());
    if (n == 0) return;
    const float a = kEndWidth;
    // The swipe length is measured from its start and never shrinks, so the
    // trail reaches full width once the swipe is twice the line width long.
    const float b = std::max(a, std::min(points_.back().distance / 2.f, getWidth()));
    // With 8 points, line width 50 and a swipe of 100 or more, b is 50 and k is 4. The widths rise
    // 2, 8, 14, 20 and fall 20, 14, 8, 2. A single point gives k = 0, so the second loop, which
    // divides by k, does not run.
    const int k = std::min(kMaxTailPoints, n / 2);
    const float fn = static_cast<float>(n);
    for (int i = 0; i < n - k; ++i) points_[i].width = (static_cast<float>(i) * (b - a)) / fn + a;
    const float c = (static_cast<float>(n - k) * (b - a)) / fn;
    for (int i = n - k; i < n; ++i)
        points_[i].width = (static_cast<float>(n - i - 1) * c) / static_cast<float>(k) + a;
}

void SlashLine::refreshPointsFromTo(int from, int to) {
    updateWidth();
    KvExtrudedLine::refreshPointsFromTo(from, to);
    if (!usesRedLine_) return;
    const int n = static_cast<int>(points_.size());
    // Point i owns the two entries 2i and 2i + 1. The loop writes in place and does not grow the
    // vector, so it relies on the base call above having sized it.
    std::vector<engine::Color4B>& colors = stripArrays().getColors();
    for (int i = std::max(from, 0); i < std::min(to, n); ++i) {
        const engine::Color4B& c = points_[i].position.y >= redLinePos_.y ? kRed : kWhite;
        colors[2 * i] = c;
        colors[2 * i + 1] = c;
    }
}

void SlashLine::removeBeforeTime(float time) {
    int n = static_cast<int>(points_.size());
    refreshPointsFromTo(0, n);
    if (n < kKeptNewestPoints) return;
    int older = 0;
    // Stops at the first point that is not older, so times must ascend along the trail. With
    // points at 0 to 9 s and a cut-off of 4.5, five are older and four are removed, leaving 4 to
    // 9.
    for (int i = 0; i < n - kKeptNewestPoints; ++i) {
        if (!(points_[i].time < time)) break;
        ++older;
    }
    // The newest point older than the cut-off stays, so the trail's tail
    // reaches back to the cut-off time.
    const int removed = older - 1;
    if (removed < 1) return;
    points_.erase(points_.begin(), points_.begin() + removed);
    n = static_cast<int>(points_.size());
    // Erasing shifts every index and changes n, so the ribbon meshed above no longer matches the
    // points.
    refreshPointsFromTo(0, n);
}

SlashLine* createSlashLine() {
    SlashLine* line = SlashLine::create();
    if (!line) return nullptr;
    line->setSmoother(nullptr);
    // Widths set by a dynamics object would be overwritten by `updateWidth` at the next re-mesh
    // anyway.
    line->setLineDynamics(nullptr);
    line->setWidth(kTutorialTrailWidth);
    line->setColor(kWhite);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    line->setEndpointTexture(cache->addImage(kEndpointTextureFile));
    line->setBrushTexture(cache->addImage(kBrushTextureFile));
    return line;
}
