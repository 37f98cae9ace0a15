/*
 * Keeps the model of a line and its replay state. Input points go through the optional smoother,
 * which calls back into addSmoothedPoint, and the optional line dynamics run afterwards. The
 * three-argument addSmoothedPoint and refreshPointsFromTo are empty hooks, so this class alone
 * stores and meshes nothing. A replay begins with startAnimation and reveals points through
 * visibleCount_ as animationUpdate is given later times, until that returns true or endAnimation
 * shows everything.
 */
#include "libs/kvdraw/KvLine.h"

#include <algorithm>

#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "libs/kvdraw/KvCRSpline.h"
#include "libs/kvdraw/KvLineDynamics.h"

namespace {
const char* const kLineProgramKey = "ShaderPositionTextureColor";
}  // namespace

KvLine::KvLine() {
    engine::assignRetained(shaderProgram_,
                           engine::ShaderCache::getInstance()->programForKey(kLineProgramKey));
}

KvLine::~KvLine() {
    // A smoother that outlives the line must not call back into it.
    if (smoother_ && smoother_->getDelegate() == this) smoother_->setDelegate(nullptr);
    engine::releaseAndNull(smoother_);
    engine::releaseAndNull(lineDynamics_);
    engine::releaseAndNull(brushTexture_);
    engine::releaseAndNull(shaderProgram_);
}

void KvLine::addPoint(const engine::Point& point, float time) {
    if (smoother_)
        smoother_->addPoint(point, time);
    else
        addSmoothedPoint(point, time);
    if (lineDynamics_) lineDynamics_->refresh(this);
}

void KvLine::addSmoothedPoint(const engine::Point& point, float time) {
    // The width is read when the smoothed point arrives, not when the input point was added.
    addSmoothedPoint(point, time, width_);
}

void KvLine::addSmoothedPoint(const engine::Point&, float, float) {}

void KvLine::end() {
    // The smoother goes first, because its flush may add points that the dynamics then have to
    // see.
    if (smoother_) smoother_->end();
    if (lineDynamics_) lineDynamics_->refresh(this);
}

void KvLine::refreshPointsFromTo(int, int) {}

float KvLine::getSpeedupMultiplier() const {
    return speedupMultiplier_;
}
void KvLine::setSpeedupMultiplier(float multiplier) {
    speedupMultiplier_ = multiplier;
}
unsigned int KvLine::getSfactor() {
    return sfactor_;
}
void KvLine::setSfactor(unsigned int factor) {
    sfactor_ = factor;
}
unsigned int KvLine::getDfactor() {
    return dfactor_;
}
void KvLine::setDfactor(unsigned int factor) {
    dfactor_ = factor;
}
engine::Texture2D* KvLine::getBrushTexture() {
    return brushTexture_;
}

void KvLine::setBrushTexture(engine::Texture2D* texture) {
    // The same texture already has its parameters set. A null texture is allowed and clears the
    // brush.
    if (texture == brushTexture_) return;
    engine::assignRetained(brushTexture_, texture);
    // The body texture repeats along the line.
    if (brushTexture_) brushTexture_->setTexParameters(engine::TexParams::linearRepeat());
}

int KvLine::getVisibleCount() {
    return visibleCount_;
}
bool KvLine::getAllVisible() {
    return allVisible_;
}
void KvLine::setAllVisible(bool allVisible) {
    allVisible_ = allVisible;
}
const engine::Color4B& KvLine::getColor() {
    return color_;
}
void KvLine::setColor(const engine::Color4B& color) {
    color_ = color;
}
float KvLine::getWidth() {
    return width_;
}
void KvLine::setWidth(float width) {
    width_ = width;
}
KvCRSpline* KvLine::getSmoother() {
    return smoother_;
}

void KvLine::setSmoother(KvCRSpline* smoother) {
    if (smoother == smoother_) return;
    // Done while the old smoother is still referenced, as the next line may destroy it. One kept
    // alive elsewhere would otherwise go on feeding this line.
    if (smoother_) smoother_->setDelegate(nullptr);
    engine::assignRetained(smoother_, smoother);
    if (smoother_) smoother_->setDelegate(this);
}

std::deque<KvLinePoint>& KvLine::getPoints() {
    return points_;
}
KvLineDynamics* KvLine::getLineDynamics() {
    return lineDynamics_;
}
void KvLine::setLineDynamics(KvLineDynamics* dynamics) {
    engine::assignRetained(lineDynamics_, dynamics);
}

void KvLine::update(float dt) {
    if (lineDynamics_) lineDynamics_->update(dt, this);
}

void KvLine::startAnimation() {
    visibleCount_ = 0;
    allVisible_ = false;
}

void KvLine::endAnimation() {
    // visibleCount_ keeps its value, which has no effect while allVisible_ is set.
    allVisible_ = true;
}

bool KvLine::animationUpdate(float time) {
    if (allVisible_) return true;
    const int n = static_cast<int>(points_.size());
    // Resumes where the last update stopped, so an earlier time hides nothing again. With point
    // times 0.1, 0.2 and 0.5, time 0.3 shows two points and 0.6 the third. Stopping at the first
    // later point relies on times that do not decrease along the line.
    for (int i = std::max(visibleCount_, 0); i < n; ++i) {
        if (points_[i].time > time) break;
        visibleCount_ = i + 1;
    }
    // Also holds for a line without points, which is finished at its first update.
    if (visibleCount_ >= n) allVisible_ = true;
    return allVisible_;
}

float KvLine::getEndTime() {
    return points_.empty() ? 0.f : points_.back().time;
}

engine::Rect KvLine::getBoundingBox() {
    if (points_.empty()) return engine::Rect(0.f, 0.f, 0.f, 0.f);
    float minX = points_.front().position.x, maxX = minX;
    float minY = points_.front().position.y, maxY = minY;
    for (const KvLinePoint& p : points_) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    // Covers the positions only, not the line's width: points (0, 0) and (30, 40) give 30 by 40 at
    // any width, and a single point gives an empty size.
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

void KvLine::translateBy(const engine::Point& d) {
    for (KvLinePoint& p : points_) p.position += d;
    // Vertices hold absolute positions, so the whole line is meshed again, caps included. Normals
    // and distances do not change with a shift.
    refreshPointsFromTo(0, static_cast<int>(points_.size()));
}
