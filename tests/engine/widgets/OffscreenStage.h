/*
 * Gives pixel tests a GLES2 renderer that draws into an offscreen surface, and lets them read the
 * colours back. SetUp makes the surface, makes its context current, hands it to the director and
 * then creates the renderer. A test calls drawFrame first and colorAt afterwards, as colorAt reads
 * whatever the surface holds at that moment; colorNear then compares with some slack for rounding.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/OffscreenSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace skykick::test {

/// A 320 × 480 offscreen GLES2 frame at scale 1 to draw widgets into.
class OffscreenStage : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = engine::OffscreenSurface::create(320, 480);
        // A failure here skips the test body, yet TearDown still runs, which is why TearDown
        // checks surface_ for null.
        ASSERT_TRUE(surface_)
            << "offscreen EGL (Mesa, surfaceless) is needed for the drawing tests";
        ASSERT_TRUE(surface_->makeCurrent());
        surface_->attachToDirector(1.f);
        engine::Director::getInstance()->setDesignResolutionSize(
            320, 480, engine::ResolutionPolicy::NoBorder);
        renderer_ = engine::createRenderer(engine::RendererKind::GLES2);
    }
    void TearDown() override {
        // The renderer goes first, with its context current, so its GL objects can still be
        // deleted.
        if (surface_) surface_->makeCurrent();
        renderer_.reset();
        surface_.reset();
    }
    /// Draws `root` alone on black; returns the draw calls.
    unsigned int drawFrame(engine::Node* root) {
        surface_->makeCurrent();
        renderer_->setClearColor(engine::Color4F(0, 0, 0, 1));
        renderer_->beginFrame();
        root->visit(*renderer_, engine::AffineTransform::identity());
        renderer_->endFrame();
        return renderer_->getDrawCallCount();
    }
    /// Red, green and blue at design point (x, y), y up.
    engine::Color3B colorAt(float x, float y) {
        // Rows of the surface count down from the top: y 250 reads row 230. Keep y above 0, as 0
        // gives row 480, one past the last.
        uint32_t p = surface_->pixelAt(static_cast<int>(x), static_cast<int>(480.f - y));
        // Red sits in the top byte, then green, then blue; the lowest byte is dropped.
        return engine::Color3B(static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                               static_cast<uint8_t>(p >> 8));
    }

public:
    /// A white opaque texture, autoreleased.
    static engine::Texture2D* whiteTexture(int size = 8) {
        std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4), 255);
        return engine::Texture2D::createWithPixels(std::move(pixels), size, size);
    }

protected:
    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::unique_ptr<engine::Renderer> renderer_;
};

/// Channel by channel within `tolerance`.
inline ::testing::AssertionResult colorNear(const engine::Color3B& actual,
                                            const engine::Color3B& wanted, int tolerance = 4) {
    // Taking the channels as int keeps the differences signed, so 0 against 255 gives -255 and
    // does not wrap.
    auto near = [&](int a, int w) { return a - w <= tolerance && w - a <= tolerance; };
    if (near(actual.r, wanted.r) && near(actual.g, wanted.g) && near(actual.b, wanted.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ") is not near (" << int(wanted.r)
                                         << ", " << int(wanted.g) << ", " << int(wanted.b) << ")";
}

}  // namespace skykick::test
