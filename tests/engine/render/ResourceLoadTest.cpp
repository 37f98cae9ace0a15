// Loading pictures, atlases and fonts, with the null backend (no GL): good
// files load with their sizes, damaged ones are logged and draw nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/DesignSizes.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatchNode.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

using namespace engine;
using namespace skykick::test;

namespace {

// These tests run the resource loaders without a GL context and judge them by three things: what
// the caches return, what a null renderer counts, and which lines reach the log. A test writes
// small files into the fixture folder, then asks for them by bare name through the singleton
// caches, which find them over the search path. The caches outlive a single request, so the order
// of calls matters: a second request is answered from memory, and emptying the cache forces a new
// read. Damaged files go through a table of cases that share one test body and the same log
// capture.
class ResourceLoadTest : public LoggedResourceTest {
protected:
    // A new renderer for each call means the count covers this one visit and nothing drawn
    // earlier. The node is visited as a root, under the identity transform, between beginFrame and
    // endFrame, and the count is read once the frame is complete.
    unsigned int drawCalls(Node* node) {
        auto renderer = createRenderer(RendererKind::Null);
        renderer->beginFrame();
        node->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        return renderer->getDrawCallCount();
    }
};

TEST_F(ResourceLoadTest, TexturesKnowPixelsAndPointsWithoutGL) {
    writeSolidPng(fixturePath("t.png"), 64, 32, Color4B(1, 2, 3, 255));
    Texture2D* t = TextureCache::getInstance()->addImage("t.png");
    ASSERT_NE(t, nullptr);
    // Comparing pointers, not contents, shows that the second request gives the same texture
    // object and not an equal copy.
    EXPECT_EQ(TextureCache::getInstance()->addImage("t.png"), t);  // kept
    // GL never hands out zero as the name of a generated texture, so zero here means no GL object
    // was made.
    EXPECT_EQ(t->getName(), 0u);
    EXPECT_EQ(t->getContentSizeInPixels(), Size(64, 32));
    // The point size follows the scale factor in force when it is asked for: the texture already
    // loaded goes from 64x32 pixels to 32x16 points without being loaded again.
    Director::getInstance()->setContentScaleFactor(2.f);
    EXPECT_EQ(t->getContentSize(), Size(32, 16));
    Director::getInstance()->setContentScaleFactor(1.f);

    // Both sides, 64 and 32, are powers of two, so the repeat mode is kept as asked.
    t->setTexParameters(TexParams::linearRepeat());
    EXPECT_EQ(t->getTexParameters().wrapS, gl::kRepeat);
    // Not a power of two: repeat cannot work on ES 2.0, so it clamps.
    writeSolidPng(fixturePath("odd.png"), 30, 32, Color4B(1, 2, 3, 255));
    // Only the width, 30, is not a power of two; one such side is enough to turn repeat into
    // clamp.
    Texture2D* odd = TextureCache::getInstance()->addImage("odd.png");
    odd->setTexParameters(TexParams::linearRepeat());
    EXPECT_EQ(odd->getTexParameters().wrapS, gl::kClampToEdge);
}

// Decoding many pictures at once on several threads gives exactly what
// loading them one by one gives: the same pixels under the same names, the
// failures said in the list's order and not tried again, a name given twice
// or already loaded decoded once.
TEST_F(ResourceLoadTest, AddImagesDecodesOnThreadsAsAddImageWouldOneByOne) {
    std::vector<std::string> files;
    for (int i = 0; i < 24; ++i) {
        std::string name = "many-" + std::to_string(i) + ".png";
        // Each picture has its own size (widths 8 to 31, heights 5 to 11) and colours that depend
        // on i, so a result filed under the wrong name would show. For i = 3, pixel (2, 1) is (21,
        // 31, 30, 46). Larger products wrap in the cast to uint8_t, which does no harm as the same
        // values are compared later.
        writePng(fixturePath(name), 8 + i, 5 + i % 7, [i](int x, int y) {
            return Color4B(uint8_t(x * 9 + i), uint8_t(y * 31), uint8_t(i * 10), uint8_t(40 + (x + y + i) % 200));
        });
        files.push_back(name);
    }
    writeFile(fixturePath("broken.png"), "\x89PNG not really");
    // The failures sit among good pictures, broken.png before many-5 and nowhere.png before
    // many-8. Threads may finish in another order, so the log check below tells list order from
    // finishing order.
    files.insert(files.begin() + 5, "broken.png");
    files.insert(files.begin() + 9, "nowhere.png");
    files.push_back("many-3.png");
    TextureCache* cache = TextureCache::getInstance();
    // Loaded before the batch, so the pointer can later show that addImages left this entry alone.
    Texture2D* early = cache->addImage("many-7.png");

    cache->addImages(files);
    // An assertion that stops the test, because the next lines index both entries. One line
    // belongs to the undecodable file and one to the absent file; the repeated and the already
    // loaded names add none.
    ASSERT_EQ(logLines_.size(), 2u);
    EXPECT_NE(logLines_[0].find("broken.png"), std::string::npos) << logLines_[0];
    EXPECT_NE(logLines_[1].find("nowhere.png"), std::string::npos) << logLines_[1];
    EXPECT_EQ(cache->textureForKey("many-7.png"), early) << "a loaded picture is kept, not replaced";
    // The list has 27 entries: 24 pictures, one repeat and two failures. Neither the repeat nor
    // the failures add to the count.
    EXPECT_EQ(cache->getTextureCount(), 24u);

    std::map<std::string, std::vector<uint8_t>> together;
    for (int i = 0; i < 24; ++i) {
        std::string name = "many-" + std::to_string(i) + ".png";
        Texture2D* t = cache->textureForKey(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->getPixelsWide(), 8 + i);
        // The cache key is the bare name, while the texture remembers the full path it was
        // resolved to.
        EXPECT_EQ(t->getSourceFile(), FileUtils::getInstance()->fullPathForFilename(name));
        // The pixels are copied into the map because the textures are dropped from the cache
        // before the comparison.
        together[name] = t->getPixels();
    }
    // Failures are remembered as with addImage: asked again, nothing is read or said.
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(logLines_.size(), 2u);

    // Without this, addImage would return the textures made by the batch and the comparison would
    // set them against themselves.
    cache->removeAllTextures();
    for (const auto& [name, pixels] : together)
        EXPECT_EQ(cache->addImage(name)->getPixels(), pixels) << name;
}

// Pictures prefetched on helper threads say nothing and make no texture
// until they are added; then they enter the cache, and their failures are
// said, exactly as if they were loaded then. A prefetch nobody takes is let go.
TEST_F(ResourceLoadTest, PrefetchedPicturesEnterTheCacheOnlyWhenAdded) {
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back("pre-" + std::to_string(i) + ".png");
        writeSolidPng(fixturePath(files.back()), 4 + i, 3, Color4B(uint8_t(i * 40), 7, 9, uint8_t(60 + i)));
    }
    writeFile(fixturePath("broken.png"), "\x89PNG not really");
    // The second position counts the first insertion, so the order is pre-0, pre-1, broken, pre-2,
    // nowhere, pre-3 and on to pre-5.
    files.insert(files.begin() + 2, "broken.png");
    files.insert(files.begin() + 4, "nowhere.png");
    TextureCache* cache = TextureCache::getInstance();
    // A plain batch load comes first and supplies the pixels and log lines that the prefetched run
    // must reproduce.
    cache->addImages(files);
    std::map<std::string, std::vector<uint8_t>> direct;
    // The two failed names have no texture and are passed over, which leaves six entries in the
    // map.
    for (const std::string& name : files)
        if (Texture2D* t = cache->textureForKey(name)) direct[name] = t->getPixels();
    const std::vector<std::string> directLog = logLines_;
    ASSERT_EQ(directLog.size(), 2u);
    // Emptying the cache also makes it forget the failures; otherwise the later run would stay
    // silent about them and its log could not equal this one.
    cache->removeAllTextures();
    logLines_.clear();

    cache->prefetch(files);
    // Nothing waits for the helper threads here: the count and the log must be untouched whether
    // or not decoding has finished.
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_TRUE(logLines_.empty());
    // Taking one picture from the middle must not disturb the rest: the batch below still reports
    // its failures in list order and ends with the same six textures.
    ASSERT_NE(cache->addImage("pre-3.png"), nullptr);  // one alone, out of turn
    cache->addImages(files);
    EXPECT_EQ(logLines_, directLog);
    EXPECT_EQ(cache->getTextureCount(), direct.size());
    for (const auto& [name, pixels] : direct) EXPECT_EQ(cache->textureForKey(name)->getPixels(), pixels) << name;

    cache->removeAllTextures();
    logLines_.clear();
    // This second prefetch is ended with none of its pictures taken, so neither textures nor log
    // lines may be left of it, not even for the two bad names.
    cache->prefetch(files);
    cache->endPrefetch();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_TRUE(logLines_.empty());
    EXPECT_EQ(cache->addImage("pre-0.png")->getPixels(), direct["pre-0.png"]) << "loaded afresh";
}

// The program can be looked up by key with no GL context, and an unknown key gives null, not a
// default program.
TEST_F(ResourceLoadTest, ShaderCacheHoldsThePositionTextureColorProgram) {
    GLProgram* program = ShaderCache::getInstance()->programForKey("ShaderPositionTextureColor");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getKey(), "ShaderPositionTextureColor");
    EXPECT_EQ(ShaderCache::getInstance()->programForKey("nope"), nullptr);
}

// Frames: a plain one, a trimmed one (4x6 of an 8x8 picture, offset (1, -1))
// and a rotated one, in a 16x16 atlas.
const char* const kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>plain.png</key><dict>
      <key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string>
      <key>sourceColorRect</key><string>{{0,0},{8,8}}</string></dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{8,0},{4,6}}</string><key>offset</key><string>{1,-1}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string>
      <key>sourceColorRect</key><string>{{3,2},{4,6}}</string></dict>
    <key>turned.png</key><dict>
      <key>frame</key><string>{{0,8},{6,4}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/><key>sourceSize</key><string>{6,4}</string></dict>
    <key>broken.png</key><dict><key>frame</key><string>{{0,0}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

TEST_F(ResourceLoadTest, AtlasFramesMakeSprites) {
    writeFile(fixturePath("sheet.plist"), kAtlas);
    writeSolidPng(fixturePath("sheet.png"), 16, 16, Color4B(255, 255, 255, 255));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The atlas lists four frames; broken.png has a rectangle without a size, and it is dropped
    // without losing the other three.
    EXPECT_EQ(frames->addSpriteFramesWithFile("sheet.plist"), 3);  // the broken frame is skipped
    // The result counts the frames added by this call, so zero here does not mean failure.
    EXPECT_EQ(frames->addSpriteFramesWithFile("sheet.plist"), 0);  // loaded once

    Sprite* plain = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(8, 8));
    // The frame fills 8 of the sheet's 16 pixels each way, so its right edge is at u = 8/16. v
    // runs downwards from the top of the sheet, which puts the bottom edge at 8/16 too.
    EXPECT_FLOAT_EQ(plain->getQuad().tr.texCoord.u, 0.5f);
    EXPECT_FLOAT_EQ(plain->getQuad().bl.texCoord.v, 0.5f);

    // Trimmed: the 4x6 piece sits in the 8x8 picture, moved by the offset.
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getContentSize(), Size(8, 8));
    // The centre of the 8x8 picture is (4, 4); the offset (1, -1) moves it to (5, 3). Half the 4x6
    // piece, (2, 3), either side of that gives the corners (3, 0) and (7, 6).
    EXPECT_EQ(trimmed->getQuad().bl.position, Vec2(3, 0));
    EXPECT_EQ(trimmed->getQuad().tr.position, Vec2(7, 6));

    // Rotated: stored as 4x6 in the atlas; bottom-left maps to the place's top-left.
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getContentSize(), Size(6, 4));
    // The turned frame occupies x 0 to 4 and y 8 to 14 in the sheet. The sprite's bottom-left
    // therefore reads (0, 8/16), and its top-right reads the bottom-right of that place, (4/16,
    // 14/16).
    EXPECT_EQ(turned->getQuad().bl.texCoord, Tex2F(0.f, 0.5f));
    EXPECT_EQ(turned->getQuad().tr.texCoord, Tex2F(4.f / 16.f, 14.f / 16.f));

    // An unknown frame stands in as an empty sprite of its design size.
    Sprite* unknown = Sprite::createWithSpriteFrameName("unknown.png");
    // A missing frame still gives a node, so callers can position it and add it to a parent; the
    // lack of a texture is what tells it apart.
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getTexture(), nullptr);
    EXPECT_EQ(unknown->getContentSize(), Size());
    // The size has to be registered before the sprite is created under that name. The table is a
    // singleton, so it is emptied again afterwards.
    DesignSizes::getInstance()->set("unknown-too.png", Size(40, 60));
    Sprite* sized = Sprite::createWithSpriteFrameName("unknown-too.png");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getContentSize(), Size(40, 60));
    DesignSizes::getInstance()->clear();
    // Frames share the atlas texture, so they batch together.
    RefPtr<SpriteBatchNode> batch(SpriteBatchNode::createWithTexture(plain->getTexture(), 2));
    // The batch was made for two sprites and takes three, so it also has to grow here.
    batch->addChild(plain);
    batch->addChild(trimmed);
    batch->addChild(turned);
    EXPECT_EQ(drawCalls(batch.get()), 1u);
}

enum class Kind { Picture, Font, Atlas };

// One row of the damaged-file table. The content is a std::string because some files hold zero
// bytes, which a plain C string would end at.
struct BadFile {
    // Serves both as the file name, after a prefix, and as the source of the test's name, so it
    // must be unique in the table.
    const char* name;
    Kind kind;
    std::string bytes;  // what the file holds; "<none>" = no file at all
};

// The length is passed explicitly because the literal contains zero bytes. The final "a" is a
// separate literal, since a hex escape takes in every hex digit that follows and would otherwise
// swallow it.
std::string pngHeaderOnly() {
    // A real PNG, cut after its first 40 bytes.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1f\xf3\xff" "a", 33);
}

// The claimed area is 10,000,000,000 pixels, more than 32 bits can hold, so a size worked out in
// 32-bit arithmetic would wrap to something that looks affordable.
std::string pngOfHugeSize() {
    // Header claims 100000 x 100000 pixels.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\xa8\x52\x0b\xc8", 33);
}

class BadInputTest : public ResourceLoadTest, public ::testing::WithParamInterface<BadFile> {};

// Each row goes through the loader for its kind, with its own checks on what the caller gets back,
// and then all rows meet the same demand that something was logged.
TEST_P(BadInputTest, IsLoggedAndDrawsNothing) {
    const BadFile& c = GetParam();
    // A usable page picture, so font cases fail on the description itself.
    writeSolidPng(fixturePath("page.png"), 8, 8, Color4B(255, 255, 255, 255));
    std::string file = std::string("bad-") + c.name;
    // For the marker value no file is written, so the request fails at the lookup and not in a
    // decoder.
    if (c.bytes != "<none>") writeFile(fixturePath(file), c.bytes);
    // Only lines logged from here on count, so nothing said during the setup can satisfy the
    // checks below.
    logLines_.clear();

    switch (c.kind) {
        case Kind::Picture: {
            // The node stays, at its design size, and draws nothing; the
            // batch holds it.
            DesignSizes::getInstance()->set(file, Size(48, 48));
            RefPtr<Sprite> sprite(Sprite::create(file));
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->getTexture(), nullptr);
            EXPECT_EQ(sprite->getContentSize(), Size(48, 48));
            EXPECT_EQ(drawCalls(sprite.get()), 0u);
            RefPtr<SpriteBatchNode> batch(SpriteBatchNode::create(file, 4));
            ASSERT_TRUE(batch);
            // A batch refuses sprites of another texture; here both sides have none, so the sprite
            // is accepted.
            batch->addChild(sprite.get());
            EXPECT_EQ(sprite->getParent(), batch.get());
            EXPECT_EQ(drawCalls(batch.get()), 0u);
            EXPECT_EQ(TextureCache::getInstance()->addImage(file), nullptr);
            DesignSizes::getInstance()->clear();
            // The sprite, the batch and the direct request each ask for the same file. The first
            // failure is remembered, so the log holds one line and not three.
            EXPECT_EQ(logLines_.size(), 1u) << "said once, however often it is asked for";
            break;
        }
        case Kind::Font: {
            RefPtr<LabelBMFont> label(LabelBMFont::create("abc", file));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->getContentSize(), Size());
            // A label whose font failed must also survive a later change of text, not just its
            // creation.
            label->setString("still fine");
            EXPECT_EQ(drawCalls(label.get()), 0u);
            break;
        }
        case Kind::Atlas: {
            // Nothing may be kept from a refused atlas. That includes nopicture.plist, whose one
            // frame is well formed but has no picture to belong to.
            EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file), 0);
            EXPECT_EQ(SpriteFrameCache::getInstance()->getFrameCount(), 0u);
            break;
        }
    }
    // Font and atlas failures may take more than one line to report, so here it is enough that the
    // log is not empty.
    EXPECT_FALSE(logLines_.empty()) << "the failure is logged";
}

// The tags balance, so no missing end tag gives the file away; it confronts the reader with 200
// levels of nesting and holds no frames at all.
std::string deepArrays() {
    std::string s = "<plist>";
    for (int i = 0; i < 200; ++i) s += "<array>";
    for (int i = 0; i < 200; ++i) s += "</array>";
    return s + "</plist>";
}

// A valid first line, with a line height above zero, for the font cases that must get past it and
// fail on a later line.
const char* const kFontHead = "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n";

// The font rows after garbage.fnt each spoil one thing: no common line, a line height of zero, a
// glyph at x = -5 and 99999999 wide on an 8x8 page, a page path that climbs out of the folder, and
// a page picture that was not written.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInputTest,
    ::testing::Values(
        BadFile{"missing.png", Kind::Picture, "<none>"},
        BadFile{"empty.png", Kind::Picture, ""},
        BadFile{"text.png", Kind::Picture, "this is not a picture"},
        BadFile{"cut.png", Kind::Picture, pngHeaderOnly()},
        BadFile{"huge.png", Kind::Picture, pngOfHugeSize()},
        BadFile{"missing.fnt", Kind::Font, "<none>"},
        BadFile{"garbage.fnt", Kind::Font, std::string("\0\x01\xff garbage\nchar id=", 19)},
        BadFile{"nocommon.fnt", Kind::Font, "page id=0 file=\"page.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
        BadFile{"zeroline.fnt", Kind::Font, "common lineHeight=0\npage id=0 file=\"page.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
        BadFile{"noglyph.fnt", Kind::Font, std::string(kFontHead) + "page id=0 file=\"page.png\"\nchar id=65 x=-5 y=0 width=99999999 height=1\n"},
        BadFile{"escape.fnt", Kind::Font, std::string(kFontHead) + "page id=0 file=\"../../etc/page.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
        BadFile{"nopage.fnt", Kind::Font, std::string(kFontHead) + "page id=0 file=\"absent.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
        BadFile{"missing.plist", Kind::Atlas, "<none>"},
        BadFile{"text.plist", Kind::Atlas, "not xml at all <"},
        BadFile{"noframes.plist", Kind::Atlas, "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        BadFile{"deep.plist", Kind::Atlas, deepArrays()},
        // A format number far outside int (found by the fuzzer) and a frame
        // coordinate far outside float are refused, not converted.
        BadFile{"hugeformat.plist", Kind::Atlas,
                "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
                "<real>3e91</real></dict></dict></plist>"},
        BadFile{"hugeframe.plist", Kind::Atlas,
                "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>x</key><real>1e300</real>"
                "<key>y</key><real>0</real><key>width</key><real>1</real><key>height</key><real>1</real>"
                "</dict></dict><key>metadata</key><dict><key>format</key><integer>0</integer></dict>"
                "</dict></plist>"},
        BadFile{"nopicture.plist", Kind::Atlas,
                "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
                "<string>{{0,0},{1,1}}</string></dict></dict></dict></plist>"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so huge.png
        // becomes huge_png. Names differing only in a dot or dash would end up equal, and
        // duplicates are rejected.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '.' || ch == '-') ch = '_';
        return n;
    });

TEST_F(ResourceLoadTest, RenderTextureSavesAJpegIntoTheWritableDirectory) {
    auto renderer = createRenderer(RendererKind::Null);
    // The Director is given a bare pointer to a renderer owned by this test, so it is set back to
    // null below, before the renderer is destroyed.
    Director::getInstance()->setRenderer(renderer.get());
    RefPtr<RenderTexture> target(RenderTexture::create(16, 8));
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->saveToFile("screenshot.jpg"));
    // A name that leads out of the writable directory is refused with false.
    EXPECT_FALSE(target->saveToFile("../outside.jpg"));
    Director::getInstance()->setRenderer(nullptr);
    std::ifstream in(FileUtils::getInstance()->getWritablePath() + "screenshot.jpg", std::ios::binary);
    // The zeros stay in place if the file cannot be opened or is too short, so the checks below
    // then fail instead of reading indeterminate values.
    char magic[2] = {0, 0};
    in.read(magic, 2);
    // A JPEG stream starts with the bytes FF D8. The casts matter because char may be signed, and
    // 0xFF would then compare as -1.
    EXPECT_EQ(uint8_t(magic[0]), 0xFF);
    EXPECT_EQ(uint8_t(magic[1]), 0xD8);
}

// The pictures, fonts and atlas the loading screen preloads, from the
// generated resources (when the asset generator has run).
TEST_F(ResourceLoadTest, GeneratedResourcesAllLoad) {
    FileUtils* files = FileUtils::getInstance();
    // The skip leaves the test at once, so a checkout without generated files reports a skipped
    // test and not a long row of missing pictures.
    if (!files->isFileExist(files->fullPathForFilename("items.plist"))) GTEST_SKIP() << "no generated resources";
    const char* pictures[] = {
        "unlock-now.png", "facebook-panel.png", "friend-unlock.png", "smiley.png", "like.png", "clock.png",
        "dialog.png", "dialog-ok-button.png", "dialog-cancel-button.png", "leaderboard-button.png",
        "bomb-explosion.png", "items.png", "day-to-space.png", "back-btn.png", "background.png", "badge.png",
        "ball-bounce-icon.png", "ball-kick-icon.png", "ball.png", "bottom.png", "coin-medium.png",
        "coin-small.png", "coin.png", "cup.png", "fade-vision.png", "fill-bck.png", "fill-fill.png", "fire.png",
        "hand.png", "line.png", "line-endpoint.png", "play-button.png", "rate-button.png", "rating-stars.png",
        "red-line-icon.png", "red-line.png", "share-highscore-button-small.png", "share-highscore-button.png",
        "shop-button.png", "shop-item-background.png", "shop-item-coins.png", "shop-item-level-hole-fill.png",
        "shop-item-level-hole.png", "smoke.png", "unlock-fill-background.png", "unlock-fill.png", "rocket.png",
        "stars.png", "sun-rays.png", "super-kick-badge.png", "play-rate.png", "play-rate-label.png", "star.png"};
    // A failed expectation does not stop the loop, so one run names every picture that is missing.
    for (const char* p : pictures) EXPECT_NE(TextureCache::getInstance()->addImage(p), nullptr) << p;
    // These need power-of-two sides, as the repeat mode would otherwise turn into clamping. They
    // were loaded just above, so the cache answers.
    for (const char* repeated : {"stars.png", "bottom.png", "red-line.png", "unlock-fill.png", "line.png"})
        EXPECT_TRUE(TextureCache::getInstance()->addImage(repeated)->isPowerOfTwo()) << repeated;
    for (const char* font : {"marker-felt-36.fnt", "marker-felt-34.fnt", "marker-felt-32.fnt", "marker-felt-24.fnt",
                             "marker-felt-20.fnt", "impact-32.fnt"}) {
        // A width above zero takes more than a readable description: the font must also hold a
        // glyph for the letter.
        RefPtr<LabelBMFont> label(LabelBMFont::create("a", font));
        EXPECT_GT(label->getContentSize().width, 0.f) << font;
    }
    // A lower bound, so frames can be added to the atlas without touching this test.
    EXPECT_GE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("items.plist"), 2);
    EXPECT_NE(Sprite::createWithSpriteFrameName("coin-small.png"), nullptr);
    EXPECT_NE(Sprite::createWithSpriteFrameName("bomb.png"), nullptr);
    EXPECT_NE(Sprite::create("coin-small.png"), nullptr);  // also a picture of its own
}

}  // namespace
