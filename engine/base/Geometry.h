/*
 * Small value types for 2D geometry and colour, computed in place with no shared state and no
 * allocation. Vectors and sizes make up rectangles, and an affine transform maps points,
 * directions or whole rectangles; transforms are chained with after() and undone with inverted().
 * Equality of the float types is exact, with no tolerance, so the same position reached by two
 * routes of arithmetic may compare unequal. Sizes and colour values are stored as given, without
 * clamping or range checks.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// A point or vector in design points (or meters inside physics code).
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison: a vector with a NaN component is unequal even to itself, while 0 and -0
    // count as equal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, so it suits comparing lengths: compare it with the square of the
    // limit, 25 for a limit of 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when `o` points counter-clockwise from this vector and zero when the two are
    // parallel: (1, 0) cross (0, 1) is 1, and the other way round it is -1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    /// The unit vector in this direction; the zero vector stays zero.
    Vec2 normalized() const {
        float l = length();
        // The test keeps a zero length out of the division. (3, 4) has length 5 and gives (0.6,
        // 0.8). A NaN length fails the test too and gives the zero vector.
        return l > 0.f ? Vec2(x / l, y / l) : Vec2();
    }
    /// Rotated a quarter turn counter-clockwise.
    constexpr Vec2 perp() const { return {-y, x}; }
};

using Point = Vec2;

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
};

/// Axis-aligned rectangle: bottom-left origin and size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    // The far edges are computed from origin and size, so they carry the rounding of that sum and
    // need not equal the edge a width was once derived from.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    // All four edges belong to the rectangle, so a point on the border shared by two neighbours is
    // inside both. With a negative width or height the far edge lies before the near one and no
    // point is inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Tests for a gap on either axis and negates it. The comparisons are strict, so rectangles
        // that only touch do intersect: x from 0 to 10 and x from 10 to 20 meet at 10.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    /// The rectangle whose getMinX/getMaxX/getMinY/getMaxY give back exactly
    /// these edges. False when floats hold none (a width whose sum with the
    /// left edge always rounds past the right one) or an edge is NaN.
    static bool fromEdges(float minX, float minY, float maxX, float maxY, Rect& out) {
        float w = 0.f, h = 0.f;
        // `out` is written only when both axes succeed, so a caller's rectangle is unchanged on
        // false. Edges in reverse order are not refused; they give a negative span.
        if (!exactSpan(minX, maxX, w) || !exactSpan(minY, maxY, h)) return false;
        out = Rect(minX, minY, w, h);
        return true;
    }

private:
    // A span d with lo + d == hi in floats: hi - lo, or one of its neighbours.
    static bool exactSpan(float lo, float hi, float& d) {
        // The subtraction rounds, and so does adding the result back, so the sum has to be checked
        // against `hi`. With a NaN edge the equality holds for no candidate and the search ends in
        // false.
        d = hi - lo;
        if (lo + d == hi) return true;
        // Tries the two next larger floats, then the two next smaller ones. Each side starts again
        // from the rounded difference, which `d` still holds because it changes only on success.
        for (int side = 0; side < 2; ++side) {
            const float toward = side == 0 ? HUGE_VALF : -HUGE_VALF;
            float near = d;
            for (int step = 0; step < 2; ++step) {
                near = std::nextafter(near, toward);
                if (lo + near == hi) {
                    d = near;
                    return true;
                }
            }
        }
        return false;
    }
};

// Colour of three unsigned bytes without alpha; the default is white.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

/// Colour of four unsigned bytes, 255 = full.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Joins an opaque colour with a separate alpha; the colour bytes are copied as they are, not
    // multiplied by the alpha.
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

/// Colour of four floats in 0..1 (particle colours).
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4F& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

/// 2D affine transform mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    // The defaults are the identity, which identity() returns and the factories below build on by
    // setting only the members that differ.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) {
        AffineTransform t;
        t.tx = x;
        t.ty = y;
        return t;
    }
    static AffineTransform scaling(float sx, float sy) {
        AffineTransform t;
        t.a = sx;
        t.d = sy;
        return t;
    }
    /// Counter-clockwise rotation by `radians`.
    static AffineTransform rotation(float radians) {
        AffineTransform t;
        float s = std::sin(radians), co = std::cos(radians);
        // The x axis goes to (cos, sin) and the y axis to (-sin, cos). For a quarter turn (1, 0)
        // therefore lands on (0, 1), up to rounding.
        t.a = co;
        t.b = s;
        t.c = -s;
        t.d = co;
        return t;
    }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as a direction or an offset between two points has no position
    // to move.
    Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// This transform applied after `first`: result(p) = this(first(p)).
    AffineTransform after(const AffineTransform& first) const {
        // Order matters: translation(10, 0).after(scaling(2, 2)) takes (1, 1) to (2, 2) and then
        // (12, 2), while scaling(2, 2).after(translation(10, 0)) takes it to (11, 1) and then (22,
        // 2).
        AffineTransform r;
        r.a = a * first.a + c * first.b;
        r.b = b * first.a + d * first.b;
        r.c = a * first.c + c * first.d;
        r.d = b * first.c + d * first.d;
        r.tx = a * first.tx + c * first.ty + tx;
        r.ty = b * first.tx + d * first.ty + ty;
        return r;
    }
    float determinant() const { return a * d - b * c; }
    // Uses the same limit as inverted(), so the two must change together. The limit is on the area
    // factor, not on the scale: a scale of 1e-7 on both axes has determinant 1e-14 and counts as
    // singular.
    bool isInvertible() const { return std::fabs(determinant()) > 1e-12f; }
    /// The inverse; a singular transform answers with one that maps everything
    /// far away, so no division by zero and no hit.
    AffineTransform inverted() const {
        float det = determinant();
        AffineTransform r;
        if (std::fabs(det) <= 1e-12f) {
            // With b and c already 0, all four factors vanish and every finite point maps to
            // (1e30, 1e30).
            r.a = r.d = 0.f;
            r.tx = r.ty = 1e30f;
            return r;
        }
        float inv = 1.f / det;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        // The new translation is the old one sent through the inverted factors and negated. For
        // scale 2 and tx 10 the determinant is 4, a becomes 0.5 and tx becomes -20 * 0.25 = -5; x
        // = 5 goes to 20 and back to 20 * 0.5 - 5 = 5.
        r.tx = (c * ty - d * tx) * inv;
        r.ty = (b * tx - a * ty) * inv;
        return r;
    }
    Rect applyToRect(const Rect& rect) const;
};

// Gives the axis-aligned box around the four mapped corners, since a rotated rectangle is no
// longer a Rect. A unit square turned by 45 degrees yields a box about 1.414 wide, so mapping
// there and back can enlarge a rectangle.
inline Rect AffineTransform::applyToRect(const Rect& rect) const {
    Vec2 p[4] = {apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
                 apply({rect.getMinX(), rect.getMaxY()}), apply({rect.getMaxX(), rect.getMaxY()})};
    // Starts from a real corner rather than from zero, which would stretch the box to the origin.
    // Mirroring swaps corners, so minimum and maximum are searched for instead of assumed.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::fmin(minX, q.x);
        maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y);
        maxY = std::fmax(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

constexpr float kPi = 3.14159265358979323846f;
// Multiplies before dividing: 90 degrees becomes 90 * pi / 180, about 1.5708.
inline float degreesToRadians(float deg) { return deg * kPi / 180.f; }
inline float radiansToDegrees(float rad) { return rad * 180.f / kPi; }

}  // namespace engine
