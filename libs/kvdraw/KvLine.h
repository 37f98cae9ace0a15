#pragma once

#include <deque>

#include "engine/base/Geometry.h"
#include "libs/kvdraw/KvDrawingElement.h"
#include "libs/kvdraw/KvIEditableElement.h"
#include "libs/kvdraw/KvLinePoint.h"
#include "libs/kvdraw/KvSmootherDelegate.h"

namespace engine {
class GLProgram;
class Texture2D;
}  // namespace engine

class KvCRSpline;
class KvLineDynamics;

/// The model of a drawn line: timed points taken from the finger, through an
/// optional smoother, kept oldest first as `KvLinePoint`s. Storing the
/// smoothed points, meshing and drawing are left to `KvExtrudedLine`; here
/// they do nothing.
///
/// Ownership: the line holds references to its shader program, brush
/// texture, smoother and line dynamics. Positions and widths are design
/// points, times seconds of the drawing's clock. Main thread only.
class KvLine : public KvDrawingElement, public KvIEditableElement, public KvSmootherDelegate {
public:
    /// GL_ONE and GL_DST_ALPHA: the stored (not applied) blend factors.
    static constexpr unsigned int kDefaultSourceBlend = 1;
    static constexpr unsigned int kDefaultDestinationBlend = 0x0304;
    static constexpr float kDefaultWidth = 8.f;

    ~KvLine() override;

    using KvDrawingElement::getSpeedupMultiplier;

    /// Through the smoother (if any) to addSmoothedPoint, then the dynamics.
    void addPoint(const engine::Point& point, float time) override;
    /// The smoother's receiver: stores the point with the line's width.
    void addSmoothedPoint(const engine::Point& point, float time) override;
    /// Stores one smoothed point; nothing here.
    virtual void addSmoothedPoint(const engine::Point& point, float time, float width);
    /// Flushes the smoother, then lets the dynamics reshape the widths.
    void end() override;
    /// Re-meshes points from <= i < to; nothing here.
    virtual void refreshPointsFromTo(int from, int to);
    /// A stored value that the library does not read.
    virtual float getSpeedupMultiplier() const;
    virtual void setSpeedupMultiplier(float multiplier);
    virtual unsigned int getSfactor();
    virtual void setSfactor(unsigned int factor);
    virtual unsigned int getDfactor();
    virtual void setDfactor(unsigned int factor);
    virtual engine::Texture2D* getBrushTexture();
    /// References the texture and makes it filter linearly and repeat.
    virtual void setBrushTexture(engine::Texture2D* texture);
    /// Points shown while a replay animation runs.
    virtual int getVisibleCount();
    virtual bool getAllVisible();
    virtual void setAllVisible(bool allVisible);
    virtual const engine::Color4B& getColor();
    /// Colour of points added from now on.
    virtual void setColor(const engine::Color4B& color);
    virtual float getWidth();
    /// Full width of points added from now on, design points.
    virtual void setWidth(float width);
    virtual KvCRSpline* getSmoother();
    /// Detaches the old smoother and makes this line the new one's delegate.
    virtual void setSmoother(KvCRSpline* smoother);
    /// The points, oldest first; dynamics and subclasses change them in place.
    virtual std::deque<KvLinePoint>& getPoints();
    virtual KvLineDynamics* getLineDynamics();
    virtual void setLineDynamics(KvLineDynamics* dynamics);

    /// Per-frame step: the line dynamics' update.
    void update(float dt) override;
    void startAnimation() override;
    void endAnimation() override;
    bool animationUpdate(float time) override;
    float getEndTime() override;
    engine::Rect getBoundingBox() override;
    void translateBy(const engine::Point& d) override;

    /// The shader program the line is drawn with (referenced).
    engine::GLProgram* getShaderProgram() const { return shaderProgram_; }

protected:
    KvLine();

    std::deque<KvLinePoint> points_;
    int visibleCount_ = 0;
    bool allVisible_ = true;

private:
    engine::GLProgram* shaderProgram_ = nullptr;
    float speedupMultiplier_ = 0.f;
    unsigned int sfactor_ = kDefaultSourceBlend;
    unsigned int dfactor_ = kDefaultDestinationBlend;
    engine::Texture2D* brushTexture_ = nullptr;
    engine::Color4B color_{255, 255, 255, 255};
    float width_ = kDefaultWidth;
    KvCRSpline* smoother_ = nullptr;
    KvLineDynamics* lineDynamics_ = nullptr;
};
