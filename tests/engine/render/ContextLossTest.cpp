// A lost GL context: the renderer that drew on it is abandoned and a new one
// draws the same pictures, uploading them again (decoding their files again
// when their pixels were let go). Low memory lets go of unused pictures only.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"

using namespace engine;
using namespace skykick::test;

namespace {

class ContextLossTest : public GLRenderTest {
protected:
    /// What a platform does when its surface comes back: the old renderer
    /// forgets its GL names, a new one takes over.
    void loseContext() {
        renderer_->abandonContext();
        Director::getInstance()->setRenderer(nullptr);
        renderer_ = createRenderer(RendererKind::GLES2);
        Director::getInstance()->setRenderer(renderer_.get());
    }
    /// Left half red, right half blue.
    Sprite* halves(Node* root) {
        writePng(fixturePath("halves.png"), 16, 8, [](int x, int) {
            return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
        });
        Sprite* sprite = Sprite::create("halves.png");
        sprite->setPosition(160, 240);  // covers x 152..168
        root->addChild(sprite);
        return sprite;
    }
    void expectHalves() {
        EXPECT_TRUE(colorNear(pixelAtPoint(154, 240), rgba(255, 0, 0)));
        EXPECT_TRUE(colorNear(pixelAtPoint(166, 240), rgba(0, 0, 255)));
    }
};

TEST_F(ContextLossTest, ANewContextDrawsThePicturesAgainFromMemoryOrFromTheirFiles) {
    RefPtr<Node> root(Node::create());
    Sprite* sprite = halves(root.get());
    drawFrame(root.get());
    expectHalves();

    loseContext();
    drawFrame(root.get());
    expectHalves();

    // The GLES2 backend lets the decoded pixels go once GL has the picture;
    // a new context decodes the file again (and lets go again).
    Texture2D* texture = sprite->getTexture();
    EXPECT_TRUE(texture->getPixels().empty());
    EXPECT_TRUE(texture->dropPixels());
    loseContext();
    drawFrame(root.get());
    expectHalves();
    EXPECT_TRUE(texture->getPixels().empty());
    EXPECT_TRUE(texture->reloadPixels());
    EXPECT_EQ(texture->getPixels().size(), 16u * 8u * 4u);

    // A texture made in memory has no file to come back from: it keeps them.
    Texture2D* made = Texture2D::createWithPixels(std::vector<uint8_t>(4, 255), 1, 1);
    EXPECT_FALSE(made->dropPixels());
    EXPECT_EQ(made->getPixels().size(), 4u);
}

TEST_F(ContextLossTest, PicturesNotDrawnForAWhileLeaveGLAndComeBackFromTheirFiles) {
    RefPtr<Node> root(Node::create());
    Sprite* idle = halves(root.get());
    writeSolidPng(fixturePath("green.png"), 8, 8, Color4B(0, 255, 0, 255));
    Sprite* shown = Sprite::create("green.png");
    shown->setPosition(100, 100);
    root->addChild(shown);
    Texture2D* made = Texture2D::createWithPixels(std::vector<uint8_t>(4, 255), 1, 1);
    Sprite* fromMemory = Sprite::createWithTexture(made);
    fromMemory->setPosition(200, 100);
    root->addChild(fromMemory);
    drawFrame(root.get());
    idle->setVisible(false);
    fromMemory->setVisible(false);
    for (int i = 0; i < 3; ++i) drawFrame(root.get());

    // Only the hidden picture with a file goes: made in memory, there is
    // nothing to read it back from.
    EXPECT_EQ(renderer_->releaseTexturesIdleFor(5), 0u);
    EXPECT_EQ(renderer_->releaseTexturesIdleFor(3), 1u);
    EXPECT_EQ(idle->getTexture()->getName(), 0u);
    EXPECT_NE(shown->getTexture()->getName(), 0u);
    EXPECT_NE(made->getName(), 0u);
    EXPECT_EQ(renderer_->releaseTexturesIdleFor(3), 0u);

    idle->setVisible(true);
    drawFrame(root.get());
    expectHalves();
    EXPECT_NE(idle->getTexture()->getName(), 0u);
}

TEST_F(ContextLossTest, APictureFileThatChangedSizeIsNotReloaded) {
    RefPtr<Node> root(Node::create());
    Sprite* sprite = halves(root.get());
    drawFrame(root.get());
    writeSolidPng(fixturePath("halves.png"), 4, 4, Color4B(0, 255, 0, 255));
    sprite->getTexture()->dropPixels();
    EXPECT_FALSE(sprite->getTexture()->reloadPixels());
    loseContext();
    drawFrame(root.get());  // draws whatever the driver has; must not crash
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 16);
}

TEST_F(ContextLossTest, LowMemoryLetsGoOfPicturesNothingUses) {
    writeSolidPng(fixturePath("used.png"), 4, 4, Color4B(255, 0, 0, 255));
    writeSolidPng(fixturePath("unused.png"), 4, 4, Color4B(0, 255, 0, 255));
    RefPtr<Node> root(Node::create());
    root->addChild(Sprite::create("used.png"));
    TextureCache* cache = TextureCache::getInstance();
    ASSERT_NE(cache->addImage("unused.png"), nullptr);
    AutoreleasePool::getInstance().drain();  // the end of the frame
    EXPECT_EQ(cache->removeUnusedTextures(), 1u);
    EXPECT_NE(cache->textureForKey("used.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("unused.png"), nullptr);
    EXPECT_NE(cache->addImage("unused.png"), nullptr) << "loads again when asked for";
}

TEST_F(ContextLossTest, LowMemoryDropsTheDecodedPixelsOfUploadedPicturesOnly) {
    RefPtr<Node> root(Node::create());
    Sprite* sprite = halves(root.get());
    writeSolidPng(fixturePath("waiting.png"), 4, 4, Color4B(0, 255, 0, 255));
    Texture2D* waiting = TextureCache::getInstance()->addImage("waiting.png");
    drawFrame(root.get());
    // Uploading already let the drawn picture's pixels go.
    EXPECT_TRUE(sprite->getTexture()->getPixels().empty());
    EXPECT_EQ(TextureCache::getInstance()->dropUploadedPixels(), 0u);
    EXPECT_EQ(waiting->getPixels().size(), 4u * 4u * 4u) << "never uploaded: kept";
    drawFrame(root.get());
    expectHalves();  // from the GL copy
    loseContext();
    drawFrame(root.get());
    expectHalves();  // decoded again for the new context
}

TEST_F(ContextLossTest, PicturesLoadedAheadLetTheirPixelsGoAndDrawFromTheirFilesLater) {
    RefPtr<Node> root(Node::create());
    TextureCache* cache = TextureCache::getInstance();
    writePng(fixturePath("halves.png"), 16, 8, [](int x, int) {
        return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
    Texture2D* ahead = cache->addImage("halves.png");
    ASSERT_NE(ahead, nullptr);
    Texture2D* made = Texture2D::createWithPixels(std::vector<uint8_t>(4, 255), 1, 1);
    cache->addTexture(made, "made-in-memory");
    EXPECT_EQ(cache->dropFilePixels(), 16u * 8u * 4u) << "only the picture with a file";
    EXPECT_TRUE(ahead->getPixels().empty());
    EXPECT_EQ(made->getPixels().size(), 4u);

    halves(root.get());
    drawFrame(root.get());
    expectHalves();
    EXPECT_EQ(cache->dropFilePixels(), 0u) << "uploading let them go again";
}

}  // namespace
