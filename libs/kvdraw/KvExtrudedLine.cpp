/*
 * Turns a line's points into a textured ribbon with a square cap at each end. Points arrive in
 * addSmoothedPoint, which drops those too close, works out normals and distance, stores the rest
 * and has refreshPointsFromTo write two vertices for each. refreshEndPoints copies the outermost
 * points and rebuilds the caps from them, and draw submits as much as is visible. points_ and
 * stripArrays_ share their indices, so whoever changes points_ in place must mesh the affected
 * range again before the change shows.
 */
#include "libs/kvdraw/KvExtrudedLine.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace {

// Points closer than this to the second-newest point are dropped, which also
// drops the repeated joints a smoother emits.
constexpr float kMinPointSpacing = 2.f;
constexpr int kVerticesPerPoint = 2;
constexpr int kVerticesPerCap = 6;
constexpr int kEndPointCount = 2;
// Screen-space brush mapping measures y from the top of the 480-point design
// height.
constexpr float kDesignHeightPoints = 480.f;

const engine::Color4B kWhite(255, 255, 255, 255);

}  // namespace

// A point at (10, 20) with normal (0, 1) and width 8 gives left (10, 24) and right (10, 16). A
// zero normal puts both edges on the position itself.
void findNormals(const KvLinePoint& point, engine::Point* left, engine::Point* right) {
    const float dx = (point.normal.x * point.width) / 2.f;
    const float dy = (point.normal.y * point.width) / 2.f;
    *left = engine::Point(point.position.x + dx, point.position.y + dy);
    *right = engine::Point(point.position.x - dx, point.position.y - dy);
}

KvExtrudedLine* KvExtrudedLine::create() {
    KvExtrudedLine* line = new (std::nothrow) KvExtrudedLine();
    if (!line) return nullptr;
    line->autorelease();
    return line;
}

KvExtrudedLine::~KvExtrudedLine() {
    engine::releaseAndNull(endpointTexture_);
}

engine::Texture2D* KvExtrudedLine::getEndpointTexture() {
    return endpointTexture_;
}

void KvExtrudedLine::setEndpointTexture(engine::Texture2D* texture) {
    engine::assignRetained(endpointTexture_, texture);
}

bool KvExtrudedLine::getUseSpaceCoords() {
    return useSpaceCoords_;
}
void KvExtrudedLine::setUseSpaceCoords(bool use) {
    // Only points meshed from now on use the new mapping; vertices already written keep their
    // texture coordinates.
    useSpaceCoords_ = use;
}

void KvExtrudedLine::addPoint(const engine::Point& point, float time) {
    KvLine::addPoint(point, time);
    // The base lets the line dynamics run after the point was stored, and they may change points
    // in place, so the end points are copied once more.
    refreshEndPoints();
}

// Stores a point unless it is too close to the second-newest one or repeats the newest. A dropped
// point leaves the line untouched.
void KvExtrudedLine::addSmoothedPoint(const engine::Point& point, float time, float width) {
    KvLinePoint p;
    p.position = point;
    p.time = time;
    p.width = width;
    p.distance = 0.f;
    p.color = getColor();
    p.normal = engine::Point(0.f, 0.f);

    if (points_.empty()) {
        // A lone point has no direction yet: its normal stays zero until the second point sets it.
        points_.push_back(p);
        refreshPointsFromTo(0, 1);
        return;
    }

    const int n = static_cast<int>(points_.size());
    KvLinePoint b = points_[n - 1];
    // With a single stored point a and b are the same, so chord and segment agree and both points
    // get the same normal.
    const KvLinePoint& a = n >= 2 ? points_[n - 2] : points_[n - 1];

    const engine::Point d = p.position - a.position;
    const float chord = d.length();
    // With a at (0, 0) and b at (3, 0), a new point at (3.5, 0) passes with a chord of 3.5, while
    // one at (1, 0) is dropped. The test also keeps the divisions by chord away from zero.
    if (chord < kMinPointSpacing) return;
    p.distance = b.distance + chord;
    // The middle point's normal is perpendicular to the chord through its
    // neighbours, which smooths the ribbon at the joint.
    const engine::Point middleNormal(-d.y / chord, d.x / chord);

    const engine::Point e = p.position - b.position;
    const float segment = e.length();
    // A repeat of b can pass the spacing test, but it has no direction, and dividing by its zero
    // length would give a normal that is not a number.
    if (segment == 0.f) return;
    // For a (0, 0), b (4, 0) and a new point (4, 4), the new normal is (-1, 0), and b's turns from
    // (0, 1) to about (-0.71, 0.71), halfway between the two segments' normals.
    p.normal = engine::Point(-e.y / segment, e.x / segment);

    b.normal = middleNormal;
    points_[n - 1] = b;
    points_.push_back(p);
    // n is still the count before the push. With n = 3 the range is 2 to 4, which covers the
    // former last point, whose normal has changed, and the new one.
    refreshPointsFromTo(n - 1, n + 1);
}

void KvExtrudedLine::refreshPointsFromTo(int from, int to) {
    const int n = static_cast<int>(points_.size());
    // Starting further on would leave the points in between with the blank vertices appended
    // below, all at the origin.
    ENGINE_ASSERT(from <= static_cast<int>(stripArrays_.size()) / kVerticesPerPoint,
                  "KvExtrudedLine: meshing starts beyond the meshed points");

    while (static_cast<int>(stripArrays_.size()) < kVerticesPerPoint * n) {
        stripArrays_.append(engine::Vec2(0.f, 0.f), engine::Tex2F(0.f, 0.f), kWhite);
        stripArrays_.append(engine::Vec2(0.f, 0.f), engine::Tex2F(0.f, 0.f), kWhite);
    }

    // The caps are copies of the first and last point and go stale when either end changes.
    if (from == 0 || to == n) refreshEndPoints();

    std::vector<engine::Vec2>& vertices = stripArrays_.getVertices();
    std::vector<engine::Tex2F>& texCoords = stripArrays_.getTexCoords();
    std::vector<engine::Color4B>& colors = stripArrays_.getColors();

    engine::Texture2D* brush = getBrushTexture();
    float texWidth = 1.f, texHeight = 1.f, scale = 1.f;
    // Without a brush only positions and colours are written. A brush set later gets proper
    // texture coordinates only once the points are meshed again.
    if (brush) {
        texWidth = static_cast<float>(brush->getPixelsWide());
        texHeight = static_cast<float>(brush->getPixelsHigh());
        scale = engine::Director::getInstance()->getContentScaleFactor();
    }

    // Only existing points are meshed, whatever range the caller names.
    const int first = std::max(from, 0);
    const int last = std::min(to, n);
    for (int i = first; i < last; ++i) {
        const KvLinePoint& p = points_[i];
        engine::Point left, right;
        findNormals(p, &left, &right);
        vertices[2 * i] = left;
        vertices[2 * i + 1] = right;
        colors[2 * i] = p.color;
        colors[2 * i + 1] = p.color;
        if (!brush) continue;
        if (useSpaceCoords_) {
            texCoords[2 * i] = engine::Tex2F(left.x / texWidth,
                                             (scale * kDesignHeightPoints - left.y) / texHeight);
            texCoords[2 * i + 1] = engine::Tex2F(
                right.x / texWidth, (scale * kDesignHeightPoints - right.y) / texHeight);
        } else {
            // Across the ribbon u runs 0..1; along it the texture repeats every
            // texture height (in points) of distance.
            const float v = p.distance / (texHeight * scale);
            // With a texture 64 pixels high and a scale of 1, a distance of 96 gives v = 1.5.
            // Values above 1 rely on the repeat wrapping that setBrushTexture asks for.
            texCoords[2 * i] = engine::Tex2F(0.f, v);
            texCoords[2 * i + 1] = engine::Tex2F(1.f, v);
        }
    }
}

void KvExtrudedLine::refreshEndPoints() {
    // Created once, when the first point exists, so a new line has no caps; the values set here
    // are overwritten by the copies below.
    if (endPoints_.empty() && !points_.empty()) {
        KvLinePoint end;
        end.width = getWidth();
        end.color = getColor();
        endPoints_.assign(kEndPointCount, end);
    }
    if (!points_.empty()) {
        ENGINE_ASSERT(endPoints_.size() == kEndPointCount,
                      "KvExtrudedLine: the line needs two end points");
        if (endPoints_.size() >= kEndPointCount) {
            // A line of one point gets both caps on the same spot. They are all that shows of it,
            // since the ribbon needs two points.
            endPoints_[0] = points_.front();
            endPoints_[1] = points_.back();
        }
    }
    refreshEndPointsDrawArray();
}

void KvExtrudedLine::refreshEndPointsDrawArray() {
    const int count = static_cast<int>(endPoints_.size());
    // Every touch makes a new trail: size its caps at once.
    capArrays_.reserve(static_cast<size_t>(kVerticesPerCap * count));
    while (static_cast<int>(capArrays_.size()) < kVerticesPerCap * count)
        capArrays_.append(engine::Vec2(0.f, 0.f), engine::Tex2F(0.f, 0.f), kWhite);

    std::vector<engine::Vec2>& vertices = capArrays_.getVertices();
    std::vector<engine::Tex2F>& texCoords = capArrays_.getTexCoords();
    std::vector<engine::Color4B>& colors = capArrays_.getColors();
    for (int k = 0; k < count; ++k) {
        const KvLinePoint& end = endPoints_[k];
        // An end at (10, 20) with width 8 gives a square from 6 to 14 in x and from 16 to 24 in y.
        const float x = end.position.x, y = end.position.y, h = end.width / 2.f;
        // Two triangles of an axis-aligned square; it does not turn with the line.
        const engine::Vec2 corners[kVerticesPerCap] = {{x - h, y + h}, {x - h, y - h},
                                                       {x + h, y - h}, {x - h, y + h},
                                                       {x + h, y - h}, {x + h, y + h}};
        const engine::Tex2F uvs[kVerticesPerCap] = {{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f},
                                                    {0.f, 1.f}, {1.f, 0.f}, {1.f, 1.f}};
        for (int j = 0; j < kVerticesPerCap; ++j) {
            vertices[kVerticesPerCap * k + j] = corners[j];
            texCoords[kVerticesPerCap * k + j] = uvs[j];
            colors[kVerticesPerCap * k + j] = end.color;
        }
    }
}

void KvExtrudedLine::draw() {
    const int n = static_cast<int>(points_.size());
    // visibleCount_ can exceed n when points were removed during a replay; the clamp keeps the
    // surplus vertices left in the arrays from being drawn.
    const int visible = std::min(allVisible_ ? n : visibleCount_, n);
    // Of 10 points, a replay that has reached 4 draws the ribbon through those 4 and one cap; at
    // 10 it draws the whole ribbon and both caps.
    int caps = 0;
    if (visible == n)
        caps = static_cast<int>(endPoints_.size());
    else if (visible > 0)
        caps = 1;  // a replay shows only the start cap until the line is whole

    // One point gives a single pair of vertices, which spans no triangle.
    if (visible > 1) {
        engine::Texture2D* brush = getBrushTexture();
        if (brush) {
            stripArrays_.draw(engine::Primitive::TriangleStrip, visible, kVerticesPerPoint,
                              getShaderProgram(), brush);
        } else if (!reportedMissingBrush_) {
            // Limits the message to one per line, as draw runs every frame.
            reportedMissingBrush_ = true;
            engine::log(
                "KvExtrudedLine: a line of %d points has no brush texture; its body is not drawn",
                n);
        }
    }
    // Caps go last so they lie on top of the ribbon.
    if (caps > 0 && endpointTexture_)
        capArrays_.draw(engine::Primitive::Triangles, caps, kVerticesPerCap, getShaderProgram(),
                        endpointTexture_);
}
