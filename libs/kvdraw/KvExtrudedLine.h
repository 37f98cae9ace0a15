#pragma once

#include <vector>

#include "libs/kvdraw/KvDrawArray.h"
#include "libs/kvdraw/KvLine.h"

/// The drawable line: a ribbon pushed out from every point by half its width
/// along its normal, drawn as one triangle strip with the brush texture, and
/// a square cap at each end with the end-point texture.
///
/// Meshing is incremental: an added point re-meshes the previous last point,
/// itself and the two caps. The vertex arrays only grow; when points leave
/// the front of the line the surplus vertices stay and are not drawn.
/// Vertices 2i and 2i + 1 are the left and right edge of point i; vertices
/// 6k to 6k + 5 the cap of end point k. Main thread only.
class KvExtrudedLine : public KvLine {
public:
    /// A new line with the default look (white, 8 points wide), autoreleased.
    static KvExtrudedLine* create();
    ~KvExtrudedLine() override;

    virtual engine::Texture2D* getEndpointTexture();
    /// References the cap texture; without one no caps are drawn.
    virtual void setEndpointTexture(engine::Texture2D* texture);
    virtual bool getUseSpaceCoords();
    /// Maps the brush texture in screen space instead of along the line.
    virtual void setUseSpaceCoords(bool use);
    /// Copies the first and last point into the two end points.
    virtual void refreshEndPoints();
    /// Re-meshes the two end caps.
    virtual void refreshEndPointsDrawArray();

    void draw() override;
    void addPoint(const engine::Point& point, float time) override;
    using KvLine::addSmoothedPoint;
    void addSmoothedPoint(const engine::Point& point, float time, float width) override;
    void refreshPointsFromTo(int from, int to) override;

    const std::vector<KvLinePoint>& getEndPoints() const { return endPoints_; }
    const KvDrawArray& getStripArrays() const { return stripArrays_; }
    const KvDrawArray& getCapArrays() const { return capArrays_; }

protected:
    KvExtrudedLine() = default;
    bool init() { return true; }

    KvDrawArray& stripArrays() { return stripArrays_; }

private:
    engine::Texture2D* endpointTexture_ = nullptr;
    bool useSpaceCoords_ = false;
    std::vector<KvLinePoint> endPoints_;
    KvDrawArray capArrays_;
    KvDrawArray stripArrays_;
    bool reportedMissingBrush_ = false;
};

/// The left and right edge of a point: its position pushed out by half its
/// width along its normal, and against it.
void findNormals(const KvLinePoint& point, engine::Point* left, engine::Point* right);
