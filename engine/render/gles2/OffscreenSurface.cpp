/*
 * Renders without a window by drawing into a texture-backed framebuffer and reading the pixels
 * back. All surfaces share one EGL context, which is created at most once, either by a helper
 * thread ahead of time or by the first create call. Since they share it, whichever surface was
 * used last has its framebuffer bound, so the reading methods go through makeCurrent first. Pixels
 * leave here with the top row first, although GL counts rows from the bottom.
 */
#include "engine/render/OffscreenSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cstring>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace engine {

namespace {

/// The process's one EGL display and ES 2.0 context; made on first use and
/// kept for the life of the process (a context costs tens of milliseconds,
/// and every surface shares it).
struct SharedContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Set before the first attempt, so a failed setup is final: later calls return false without
    // trying or logging again.
    bool tried = false;
};

SharedContext& shared() {
    static SharedContext s;
    return s;
}

void keepDriversLoaded() {
    // LeakSanitizer reports Mesa's allocations as leaks once the driver is
    // unloaded at exit; pinning the libraries keeps their symbols resolvable.
    const char* libraries[] = {"libEGL_mesa.so.0", "libglapi.so.0",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
    // The results are ignored, so a library that is not installed is simply not pinned.
    // RTLD_NODELETE keeps the others mapped even if the driver closes its own handles.
    for (const char* lib : libraries) dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

// Takes no lock. create stays correct because it joins the helper thread before calling this.
bool ensureContext() {
    SharedContext& s = shared();
    if (s.context != EGL_NO_CONTEXT) return true;
    if (s.tried) return false;
    s.tried = true;
    keepDriversLoaded();
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        logError("OffscreenSurface: eglGetPlatformDisplayEXT is missing");
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        logError("OffscreenSurface: no surfaceless EGL display (0x%x)", eglGetError());
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no config is not fatal. The context is then requested without one, which relies on
    // EGL_KHR_no_config_context; drawing goes to framebuffer objects, so no EGL surface has to
    // match a config.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        logError("OffscreenSurface: cannot create an ES 2.0 context (0x%x)", eglGetError());
        return false;
    }
    // Stored only once everything has succeeded, so a context other than EGL_NO_CONTEXT implies a
    // usable display. The context is not made current here: it can be current on only one thread
    // at a time, and this may be the helper.
    s.display = display;
    s.context = context;
    return true;
}

// The helper thread that makes the shared context ahead of its first use.
// Joined before the context is touched, and at exit at the latest.
struct Preparation {
    std::thread helper;
    // Destroying a std::thread that is still joinable ends the process through std::terminate,
    // hence the join.
    ~Preparation() { wait(); }
    void wait() {
        if (helper.joinable()) helper.join();
    }
};

Preparation& preparation() {
    static Preparation p;
    return p;
}

}  // namespace

// Optional, as create builds the context itself when nobody prepared it; after this call, create
// waits only for whatever work remains.
void OffscreenSurface::prepareInBackground() {
    // Made first, so it outlives the helper's work at exit.
    SharedContext& s = shared();
    Preparation& p = preparation();
    if (s.tried || p.helper.joinable()) return;
    p.helper = std::thread([] { ensureContext(); });
}

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int widthPixels, int heightPixels) {
    // Bad sizes are turned away before any waiting or EGL work.
    if (widthPixels <= 0 || heightPixels <= 0 || widthPixels > Image::kMaxDimension ||
        heightPixels > Image::kMaxDimension)
        return nullptr;
    preparation().wait();
    if (!ensureContext()) return nullptr;
    SharedContext& s = shared();
    // No EGL surface is bound for drawing or reading, so the framebuffer object made below is the
    // only render target.
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
        logError("OffscreenSurface: eglMakeCurrent failed (0x%x)", eglGetError());
        return nullptr;
    }
    // Owned from here on, so the early return for an incomplete framebuffer runs the destructor,
    // which deletes the GL names made so far.
    std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface());
    surface->width_ = widthPixels;
    surface->height_ = heightPixels;
    // A texture as the colour buffer: RGBA8 is always renderable that way in ES 2.0.
    glGenTextures(1, &surface->colorBuffer_);
    glBindTexture(GL_TEXTURE_2D, surface->colorBuffer_);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Null data allocates storage with undefined contents; the clear at the end gives them a
    // value.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, widthPixels, heightPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &surface->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->colorBuffer_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("OffscreenSurface: framebuffer incomplete (0x%x)", status);
        return nullptr;
    }
    glViewport(0, 0, widthPixels, heightPixels);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    return surface;
}

OffscreenSurface::~OffscreenSurface() {
    SharedContext& s = shared();
    if (s.context == EGL_NO_CONTEXT) return;
    // Deletes act on the current context, so the shared one is made current first. It stays
    // current afterwards, with framebuffer 0 bound.
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteTextures(1, &colorBuffer_);
}

bool OffscreenSurface::makeCurrent() {
    SharedContext& s = shared();
    if (s.context == EGL_NO_CONTEXT) return false;
    if (eglGetCurrentContext() != s.context &&
        !eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context))
        return false;
    // Bound even when the context was already current, because another surface may have left its
    // own framebuffer and viewport set.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    return true;
}

void OffscreenSurface::attachToDirector(float contentScaleFactor) {
    Director* director = Director::getInstance();
    director->setContentScaleFactor(contentScaleFactor);
    director->setFrameSize(float(width_), float(height_));
}

// Gives an empty vector when the context cannot be made current.
std::vector<uint8_t> OffscreenSurface::readPixels() {
    std::vector<uint8_t> out;
    readPixels(out);
    return out;
}

bool OffscreenSurface::readPixels(std::vector<uint8_t>& out) {
    if (!makeCurrent()) {
        out.clear();
        return false;
    }
    // Widened to size_t before multiplying, so large surfaces do not overflow int.
    const size_t rowBytes = size_t(width_) * 4;
    out.resize(rowBytes * size_t(height_));
    // With an alignment of 8 left over from elsewhere, a surface 3 pixels wide would get its
    // 12-byte rows padded to 16, and the tight row arithmetic below would no longer fit.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL reads from the bottom row up; turn the rows over in place.
    row_.resize(rowBytes);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and then 1 and 3 trade
    // places, and row 2 stays put.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = out.data() + size_t(top) * rowBytes;
        uint8_t* b = out.data() + size_t(bottom) * rowBytes;
        std::memcpy(row_.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row_.data(), rowBytes);
    }
    return true;
}

// Returns 0 for a point outside the surface or a failed makeCurrent, which cannot be told apart
// from a fully transparent black pixel.
uint32_t OffscreenSurface::pixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !makeCurrent()) return 0;
    uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // y counts from the top, so it is mirrored for GL: with a height of 100, y = 0 reads GL row
    // 99.
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    // Packs as 0xRRGGBBAA; opaque red (255, 0, 0, 255) gives 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool OffscreenSurface::savePng(const std::string& path) {
    Image image;
    // When the image refuses the pixels, this returns before saveToPng is called.
    if (!image.initWithRgba(readPixels(), width_, height_)) return false;
    return image.saveToPng(path);
}

}  // namespace engine
