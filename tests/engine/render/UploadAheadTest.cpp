// Pictures handed to GL on a helper thread with a context of its own (as the
// window does for its first frames): a texture of such a file takes the GL
// name already filled and draws exactly as if it had uploaded its pixels.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/UploadAhead.h"
#include "engine/sprite/Sprite.h"

using namespace engine;
using namespace skykick::test;

namespace {

class UploadAheadTest : public GLRenderTest {
protected:
    void TearDown() override {
        UploadAhead::finish();
        GLRenderTest::TearDown();
    }
    /// A context sharing the surface's objects, current on the helper thread.
    static UploadAhead::Context helperContext() {
        static EGLContext helper = EGL_NO_CONTEXT;
        static EGLDisplay display = EGL_NO_DISPLAY;
        display = eglGetCurrentDisplay();
        EGLContext shared = eglGetCurrentContext();
        return {[shared] {
                    const EGLint attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
                    eglBindAPI(EGL_OPENGL_ES_API);
                    helper = eglCreateContext(display, EGL_NO_CONFIG_KHR, shared, attribs);
                    return helper != EGL_NO_CONTEXT &&
                           eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, helper) == EGL_TRUE;
                },
                [] {
                    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
                    eglDestroyContext(display, helper);
                }};
    }
    std::string pathOf(const std::string& name) {
        return TextureCache::getInstance()->picturePaths({name}).at(0);
    }
    /// The colour of texel (x, y) of the GL texture `name`, read through a framebuffer.
    static uint32_t texel(GLuint name, int x, int y) {
        GLint before = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        uint8_t p[4] = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(before));
        glDeleteFramebuffers(1, &framebuffer);
        return rgba(p[0], p[1], p[2], p[3]);
    }
};

TEST_F(UploadAheadTest, ATextureTakesItsPictureFromTheHelperAndDrawsTheSame) {
    // Four quarters, so that a picture turned over or mirrored shows.
    writePng(fixturePath("halves.png"), 16, 8, [](int x, int y) {
        if (y < 4) return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
        return x < 8 ? Color4B(0, 255, 0, 255) : Color4B(255, 255, 255, 255);
    });
    writeSolidPng(fixturePath("green.png"), 8, 4, Color4B(0, 255, 0, 255));
    writeFile(fixturePath("broken.png"), "not a picture");
    const std::string halves = pathOf("halves.png"), green = pathOf("green.png"), broken = pathOf("broken.png");
    UploadAhead::start({halves, green, broken, fixturePath("missing.png")});
    UploadAhead::attach(helperContext());

    RefPtr<Node> root(Node::create());
    Sprite* sprite = Sprite::create("halves.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(160, 240);  // covers x 152..168, y 236..244
    root->addChild(sprite);
    drawFrame(root.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(154, 242), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(166, 242), rgba(0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(154, 237), rgba(0, 255, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(166, 237), rgba(255, 255, 255)));
    // It went to the texture, which let its own pixels go as after an upload.
    EXPECT_EQ(UploadAhead::take(halves, 16, 8), 0u);
    EXPECT_TRUE(sprite->getTexture()->getPixels().empty());

    // A name is handed out only for the size the picture has, once.
    EXPECT_EQ(UploadAhead::take(green, 4, 8), 0u);
    const GLuint name = UploadAhead::take(green, 8, 4);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(texel(name, 7, 3), rgba(0, 255, 0));
    EXPECT_EQ(UploadAhead::take(green, 8, 4), 0u);
    glDeleteTextures(1, &name);
    // What cannot be read, or was never listed, has nothing uploaded.
    EXPECT_EQ(UploadAhead::take(broken, 1, 1), 0u);
    EXPECT_EQ(UploadAhead::take(fixturePath("missing.png"), 1, 1), 0u);
    EXPECT_EQ(UploadAhead::take(pathOf("never-listed.png"), 1, 1), 0u);
    UploadAhead::finish();
    EXPECT_FALSE(UploadAhead::active());
}

TEST_F(UploadAheadTest, WithoutAContextNothingWaitsAndTexturesUploadTheirOwn) {
    writeSolidPng(fixturePath("green.png"), 8, 4, Color4B(0, 255, 0, 255));
    const std::string green = pathOf("green.png");
    UploadAhead::start({green});
    EXPECT_TRUE(UploadAhead::active());
    EXPECT_EQ(UploadAhead::take(green, 8, 4), 0u);

    // A helper whose context cannot be made uploads nothing either.
    UploadAhead::start({green});
    UploadAhead::attach({[] { return false; }, [] {}});
    RefPtr<Node> root(Node::create());
    Sprite* sprite = Sprite::create("green.png");
    sprite->setPosition(100, 100);
    root->addChild(sprite);
    drawFrame(root.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(100, 100), rgba(0, 255, 0)));
    UploadAhead::finish();
    EXPECT_FALSE(UploadAhead::active());
}

}  // namespace
