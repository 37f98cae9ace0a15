// Test-only natives of com.korvanta.kvutil.EglTestContext, in a library of
// their own (libskykick_egl_test.so), never in the shipped one: they stand in
// for the GL view by making an offscreen ES 2.0 context current on the
// calling ("GL") thread, with a framebuffer of the surface's size to draw
// into, and by throwing that context away as a device does when the surface
// goes.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <vector>

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace {

struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    int width = 0;
    int height = 0;
};

Surface surface;

bool fail(const char* what) {
    std::fprintf(stderr, "EglTestContext: %s (0x%x)\n", what, eglGetError());
    return false;
}

bool makeContext(int width, int height) {
    if (surface.display == EGL_NO_DISPLAY) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return fail("no eglGetPlatformDisplayEXT");
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
            return fail("no display");
        surface.display = display;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(surface.display, configAttribs, &config, 1, &count) || count == 0)
        config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    surface.context = eglCreateContext(surface.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (surface.context == EGL_NO_CONTEXT) return fail("no ES 2.0 context");
    if (!eglMakeCurrent(surface.display, EGL_NO_SURFACE, EGL_NO_SURFACE, surface.context))
        return fail("eglMakeCurrent failed");
    glGenTextures(1, &surface.colour);
    glBindTexture(GL_TEXTURE_2D, surface.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &surface.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("framebuffer incomplete");
    // A fresh surface is not black by chance: a frame that draws nothing shows.
    glClearColor(1.f, 0.f, 1.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    surface.width = width;
    surface.height = height;
    return true;
}

void destroyContext() {
    if (surface.context == EGL_NO_CONTEXT) return;
    // The context goes with everything in it, as when a device's surface is lost.
    eglMakeCurrent(surface.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(surface.display, surface.context);
    surface.context = EGL_NO_CONTEXT;
    surface.framebuffer = surface.colour = 0;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_korvanta_kvutil_EglTestContext_create(JNIEnv*, jclass,
                                                                          jint width, jint height) {
    destroyContext();
    return makeContext(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_korvanta_kvutil_EglTestContext_destroy(JNIEnv*, jclass) {
    destroyContext();
}

// The framebuffer as RGBA bytes, rows from the top.
JNIEXPORT jbyteArray JNICALL Java_com_korvanta_kvutil_EglTestContext_readPixels(JNIEnv* env,
                                                                                jclass) {
    if (surface.context == EGL_NO_CONTEXT) return env->NewByteArray(0);
    size_t row = size_t(surface.width) * 4;
    std::vector<unsigned char> bottomUp(row * size_t(surface.height));
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, surface.width, surface.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    jbyteArray out = env->NewByteArray(static_cast<jsize>(bottomUp.size()));
    if (!out) return nullptr;
    for (int y = 0; y < surface.height; ++y)
        env->SetByteArrayRegion(
            out, static_cast<jsize>(row * size_t(y)), static_cast<jsize>(row),
            reinterpret_cast<const jbyte*>(bottomUp.data() + row * size_t(surface.height - 1 - y)));
    return out;
}

}  // extern "C"
