#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

/// Values of the GL enums the engine's drawing services take. They equal the
/// OpenGL ES 2.0 values, so code that keeps a GL enum (a stored blend factor,
/// a primitive mode) can pass it on unchanged, yet no GL header is needed.
namespace gl {
constexpr unsigned int kZero = 0;
constexpr unsigned int kOne = 1;
constexpr unsigned int kSrcColor = 0x0300;
constexpr unsigned int kOneMinusSrcColor = 0x0301;
constexpr unsigned int kSrcAlpha = 0x0302;
constexpr unsigned int kOneMinusSrcAlpha = 0x0303;
constexpr unsigned int kDstAlpha = 0x0304;
constexpr unsigned int kOneMinusDstAlpha = 0x0305;
constexpr unsigned int kDstColor = 0x0306;
constexpr unsigned int kOneMinusDstColor = 0x0307;

constexpr unsigned int kNearest = 0x2600;
constexpr unsigned int kLinear = 0x2601;
constexpr unsigned int kRepeat = 0x2901;
constexpr unsigned int kClampToEdge = 0x812F;

constexpr unsigned int kTriangles = 0x0004;
constexpr unsigned int kTriangleStrip = 0x0005;
}  // namespace gl

/// A texture coordinate: u to the right, v downwards (0, 0 = the picture's
/// top-left corner). Values above 1 repeat the picture when it wraps.
struct Tex2F {
    float u = 0.f;
    float v = 0.f;
    constexpr Tex2F() = default;
    constexpr Tex2F(float u_, float v_) : u(u_), v(v_) {}
    constexpr bool operator==(const Tex2F& o) const { return u == o.u && v == o.v; }
};

/// One vertex as the engine draws it: position in points (node space),
/// colour (premultiplied by its alpha for premultiplied textures) and
/// texture coordinate. Interleaved arrays of it feed a `DrawCommand`.
struct Vertex {
    Vec2 position;
    Color4B color;
    Tex2F texCoord;
};

/// A sprite's four corners. Drawn as a triangle strip in the stored order
/// bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl;
    Vertex br;
    Vertex tl;
    Vertex tr;
};

/// Source and destination blend factors (GL values, see `gl::`).
struct BlendFunc {
    unsigned int src = gl::kOne;
    unsigned int dst = gl::kOneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    /// The default for the engine's premultiplied pictures.
    static constexpr BlendFunc premultiplied() { return {gl::kOne, gl::kOneMinusSrcAlpha}; }
    /// Straight (non-premultiplied) alpha.
    static constexpr BlendFunc alphaNonPremultiplied() { return {gl::kSrcAlpha, gl::kOneMinusSrcAlpha}; }
    /// Source weighted by its alpha, added to what is below (fire, glows).
    static constexpr BlendFunc additive() { return {gl::kSrcAlpha, gl::kOne}; }
    /// Blending off: the source replaces what is below.
    static constexpr BlendFunc disabled() { return {gl::kOne, gl::kZero}; }
};

/// How a run of vertices is assembled into triangles.
enum class Primitive : unsigned int {
    Triangles = gl::kTriangles,
    TriangleStrip = gl::kTriangleStrip,
};

/// Filtering and wrapping of a texture (GL values, see `gl::`).
struct TexParams {
    unsigned int minFilter = gl::kLinear;
    unsigned int magFilter = gl::kLinear;
    unsigned int wrapS = gl::kClampToEdge;
    unsigned int wrapT = gl::kClampToEdge;

    constexpr bool operator==(const TexParams& o) const {
        return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS &&
               wrapT == o.wrapT;
    }
    /// LINEAR filtering with REPEAT wrap on both axes (tiled pictures; ES 2.0
    /// repeats power-of-two textures only).
    static constexpr TexParams linearRepeat() { return {gl::kLinear, gl::kLinear, gl::kRepeat, gl::kRepeat}; }
};

}  // namespace engine
