#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"

namespace engine {
class Node;
}

namespace skykick::test {

/// Writes a small picture: `pixel(x, y)` with y from the top.
void writePng(const std::string& path, int width, int height,
              const std::function<engine::Color4B(int, int)>& pixel);
void writeSolidPng(const std::string& path, int width, int height, engine::Color4B color);
void writeFile(const std::string& path, const std::string& bytes);

/// A folder of pictures and fonts the tests write; on the search path, with
/// the caches, scale factor and resource directory reset for every test.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Full path of `name` inside the fixture folder (sub-folders made).
    std::string fixturePath(const std::string& name) const;
    std::string root_;
};

/// A ResourceTest that keeps every warning and error logged during the test.
class LoggedResourceTest : public ResourceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<std::string> logLines_;
};

/// Draws on an offscreen GLES2 surface of the design size × `scale`.
class GLRenderTest : public ResourceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Recreates the surface at a scale (and the Director's geometry).
    void useScale(float scale);
    /// One frame of `root` (drawn in world space); returns the draw calls.
    unsigned int drawFrame(engine::Node* root);
    /// The pixel at design point (x, y) (y up), 0xRRGGBBAA.
    uint32_t pixelAtPoint(float x, float y);

    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::unique_ptr<engine::Renderer> renderer_;
    float scale_ = 1.f;
};

inline uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}
/// Red, green, blue of a packed pixel, each within `tolerance` of the wanted one.
::testing::AssertionResult colorNear(uint32_t actual, uint32_t wanted, int tolerance = 3);

}  // namespace skykick::test
