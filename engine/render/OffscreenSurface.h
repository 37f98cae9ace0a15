#pragma once

#include <memory>
#include <string>
#include <cstdint>
#include <vector>

namespace engine {

/// A GLES 2.0 drawing surface with no window and no X server: Mesa's EGL
/// surfaceless platform, one shared context per process and a framebuffer
/// object of the requested size. Draw with a GLES2 renderer, then read the
/// pixels back. Main thread only.
///
///     auto surface = OffscreenSurface::create(640, 960);
///     surface->makeCurrent();
///     surface->attachToDirector(2.f);          // 320×480 design at 2×
///     auto renderer = createRenderer(RendererKind::GLES2);
///     Director::getInstance()->setRenderer(renderer.get());
///     Director::getInstance()->drawScene();
///     surface->savePng("frame.png");
class OffscreenSurface {
public:
    /// nullptr (and a log line) when EGL or GLES 2.0 is unavailable.
    static std::unique_ptr<OffscreenSurface> create(int widthPixels, int heightPixels);
    /// Starts making the process's EGL display and context on a helper
    /// thread (loading the GL driver takes tens of milliseconds), for a
    /// program that draws offscreen later: `create` waits for it and logs
    /// what failed. Optional; main thread, before any other EGL use.
    static void prepareInBackground();
    ~OffscreenSurface();

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    /// Makes the shared context current and binds this surface's framebuffer.
    bool makeCurrent();
    /// Sets the Director's frame size to this surface and its content scale
    /// factor, so the design resolution times the factor fills the surface.
    void attachToDirector(float contentScaleFactor);

    /// The whole surface as RGBA, rows from the top.
    std::vector<uint8_t> readPixels();
    /// The same into `rgba`, whose room is kept from call to call (a frame
    /// read back every frame allocates nothing). False without a context.
    bool readPixels(std::vector<uint8_t>& rgba);
    /// One pixel packed as 0xRRGGBBAA, (x, y) from the top-left corner; 0 outside.
    uint32_t pixelAt(int x, int y);
    bool savePng(const std::string& path);

private:
    OffscreenSurface() = default;
    int width_ = 0;
    int height_ = 0;
    unsigned int framebuffer_ = 0;
    unsigned int colorBuffer_ = 0;
    std::vector<uint8_t> row_;
};

}  // namespace engine
