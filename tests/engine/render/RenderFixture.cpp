/*
 * Gives the render tests a known starting point: a folder for files written by the test, emptied
 * caches and a 320 by 480 director. The fixtures build on each other, the plain one handling files
 * and shared state, one adding log capture, another an offscreen surface with a renderer. Since
 * the director and caches are singletons, setup and teardown both clear them so that nothing leaks
 * between tests. A drawing test then draws a node tree with drawFrame and reads the result through
 * pixelAtPoint.
 */
#include "RenderFixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace skykick::test {

using namespace engine;

namespace {
// Makes the folder before each slash, so text after the last slash is taken as a file name and a
// folder path must end in "/". Starting at 1 skips the empty path before a leading slash.
void makeDirs(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}
}  // namespace

// A failed ASSERT returns from this helper only; the calling test runs on with the failure
// recorded.
void writePng(const std::string& path, int width, int height, const std::function<Color4B(int, int)>& pixel) {
    std::vector<uint8_t> data(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color4B c = pixel(x, y);
            uint8_t* p = &data[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    makeDirs(path);
    Image image;
    ASSERT_TRUE(image.initWithRgba(std::move(data), width, height));
    ASSERT_TRUE(image.saveToPng(path));
}

void writeSolidPng(const std::string& path, int width, int height, Color4B color) {
    writePng(path, width, height, [&](int, int) { return color; });
}

void writeFile(const std::string& path, const std::string& bytes) {
    makeDirs(path);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void ResourceTest::SetUp() {
    FileUtils* files = FileUtils::getInstance();
    static int counter = 0;
    // The counter gives each setup in the process its own folder, so files from an earlier test
    // can't be found by a later one.
    root_ = files->getWritablePath() + "fixtures" + std::to_string(++counter) + "/";
    makeDirs(root_);
    // The fixture folder is listed ahead of the generated resources.
    std::vector<std::string> paths = {root_};
    if (const char* res = std::getenv("SKYKICK_RESOURCES")) paths.push_back(res);
    files->setSearchPaths(paths);
    files->setPopupNotify(false);
    Director* director = Director::getInstance();
    director->setContentScaleFactor(1.f);
    director->setResourceDirectory("");
    director->setFrameSize(320.f, 480.f);
    director->setDesignResolutionSize(320.f, 480.f, ResolutionPolicy::NoBorder);
    TextureCache::getInstance()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    BMFontConfiguration::purgeCache();
}

void ResourceTest::TearDown() {
    TextureCache::getInstance()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    BMFontConfiguration::purgeCache();
    // What the test made with create() goes, as at the end of a frame.
    AutoreleasePool::getInstance().drain();
}

void LoggedResourceTest::SetUp() {
    ResourceTest::SetUp();
    // Set after the base setup, so warnings from that setup are not collected. The sink captures
    // this, so TearDown must remove it before the fixture is destroyed.
    setLevelLogSink([this](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) logLines_.push_back(line);
    });
}

void LoggedResourceTest::TearDown() {
    setLevelLogSink(nullptr);
    ResourceTest::TearDown();
}

std::string ResourceTest::fixturePath(const std::string& name) const {
    std::string path = root_ + name;
    makeDirs(path);
    return path;
}

void GLRenderTest::SetUp() {
    ResourceTest::SetUp();
    useScale(1.f);
}

void GLRenderTest::useScale(float scale) {
    // The director lets go of the renderer before it is destroyed, and the renderer goes before
    // the surface whose context it uses. The new pair is built the other way round, with the
    // context current before createRenderer. Scale 2 gives 640 by 960 pixels.
    Director::getInstance()->setRenderer(nullptr);
    renderer_.reset();
    surface_.reset();
    scale_ = scale;
    surface_ = OffscreenSurface::create(int(320 * scale), int(480 * scale));
    ASSERT_TRUE(surface_) << "offscreen EGL (Mesa, surfaceless) is needed for the drawing tests";
    ASSERT_TRUE(surface_->makeCurrent());
    surface_->attachToDirector(scale);
    Director::getInstance()->setResourceDirectory(scale > 1.f ? "hd" : "");
    renderer_ = createRenderer(RendererKind::GLES2);
    Director::getInstance()->setRenderer(renderer_.get());
}

void GLRenderTest::TearDown() {
    Director::getInstance()->setRenderer(nullptr);
    // Textures go first so the renderer deletes their GL names in its context.
    ResourceTest::TearDown();
    // The surface is null if its creation failed, as TearDown still runs then.
    if (surface_) surface_->makeCurrent();
    renderer_.reset();
    surface_.reset();
    Director::getInstance()->setContentScaleFactor(1.f);
    Director::getInstance()->setFrameSize(320.f, 480.f);
    Director::getInstance()->setResourceDirectory("");
}

unsigned int GLRenderTest::drawFrame(Node* root) {
    surface_->makeCurrent();
    renderer_->beginFrame();
    root->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
    return renderer_->getDrawCallCount();
}

uint32_t GLRenderTest::pixelAtPoint(float x, float y) {
    // The pixel whose lower-left corner is at the point.
    int px = int(x * scale_), py = int((480.f - y) * scale_ - 0.5f);
    return surface_->pixelAt(px, py);
}

::testing::AssertionResult colorNear(uint32_t actual, uint32_t wanted, int tolerance) {
    // Compares the top three bytes; the lowest is ignored.
    for (int shift = 24; shift >= 8; shift -= 8) {
        int a = int((actual >> shift) & 0xFF), w = int((wanted >> shift) & 0xFF);
        if (std::abs(a - w) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08x is not near 0x%08x", actual, wanted);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace skykick::test
