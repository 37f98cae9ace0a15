// Sprites, batches, colour layers and scaled resources drawn offscreen and
// read back as pixels.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureSheets.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatchNode.h"

using namespace engine;
using namespace skykick::test;

namespace {

constexpr uint32_t kBlack = 0x000000FF;

class SpriteDrawTest : public GLRenderTest {};

TEST_F(SpriteDrawTest, SpriteCoversItsRectangleInItsColour) {
    writeSolidPng(fixturePath("red.png"), 20, 10, Color4B(255, 0, 0, 255));
    RefPtr<Node> root(Node::create());
    Sprite* sprite = Sprite::create("red.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    sprite->setPosition(100, 200);  // anchor in the middle: covers x 90..110, y 195..205
    root->addChild(sprite);

    EXPECT_EQ(drawFrame(root.get()), 1u);
    EXPECT_TRUE(colorNear(pixelAtPoint(100, 200), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(91, 196), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(109, 204), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(88, 200), kBlack));
    EXPECT_TRUE(colorNear(pixelAtPoint(112, 200), kBlack));
    EXPECT_TRUE(colorNear(pixelAtPoint(100, 207), kBlack));

    // Tint and opacity multiply the picture; white * (0, 255, 0) at half opacity.
    writeSolidPng(fixturePath("white.png"), 8, 8, Color4B(255, 255, 255, 255));
    Sprite* tinted = Sprite::create("white.png");
    tinted->setPosition(200, 100);
    tinted->setColor(Color3B(0, 255, 0));
    tinted->setOpacity(128);
    root->addChild(tinted);
    drawFrame(root.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(200, 100), rgba(0, 128, 0)));

    // Rotation by 90 degrees turns the 20x10 rectangle upright.
    sprite->setRotation(90.f);
    drawFrame(root.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(100, 208), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(107, 200), kBlack));
}

TEST_F(SpriteDrawTest, TextureRectWiderThanARepeatingTextureTiles) {
    // Left half red, right half blue, 8x8 pixels (a power of two, so it repeats).
    writePng(fixturePath("halves.png"), 8, 8, [](int x, int) {
        return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
    RefPtr<Node> root(Node::create());
    Sprite* sprite = Sprite::create("halves.png");
    ASSERT_NE(sprite, nullptr);
    sprite->getTexture()->setTexParameters(TexParams::linearRepeat());
    sprite->setTextureRect(Rect(0, 0, 16, 8));
    EXPECT_FLOAT_EQ(sprite->getQuad().br.texCoord.u, 2.f);
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(40, 40);
    root->addChild(sprite);
    drawFrame(root.get());
    // Two copies side by side: red, blue, red, blue.
    EXPECT_TRUE(colorNear(pixelAtPoint(41, 44), rgba(255, 0, 0), 40));
    EXPECT_TRUE(colorNear(pixelAtPoint(46, 44), rgba(0, 0, 255), 40));
    EXPECT_TRUE(colorNear(pixelAtPoint(49, 44), rgba(255, 0, 0), 40));
    EXPECT_TRUE(colorNear(pixelAtPoint(54, 44), rgba(0, 0, 255), 40));
}

TEST_F(SpriteDrawTest, TwoHundredSpritesInABatchTakeOneDrawCall) {
    writeSolidPng(fixturePath("dot.png"), 4, 4, Color4B(255, 255, 0, 255));
    RefPtr<Node> root(Node::create());
    SpriteBatchNode* batch = SpriteBatchNode::create("dot.png", 5);  // grows past 5
    ASSERT_NE(batch, nullptr);
    root->addChild(batch);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        s->setPosition(float(10 + (i % 20) * 15), float(10 + (i / 20) * 15));
        batch->addChild(s);
        sprites.push_back(s);
    }
    EXPECT_EQ(drawFrame(root.get()), 1u);
    EXPECT_GE(batch->getCapacity(), 200u);
    EXPECT_TRUE(colorNear(pixelAtPoint(10, 10), rgba(255, 255, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(295, 145), rgba(255, 255, 0)));

    // Visibility, scale and anchor of the children are honoured.
    sprites[0]->setVisible(false);
    sprites[1]->setScale(3.f);  // at (25, 10): 12x12 around it
    sprites[2]->setAnchorPoint(Vec2(0, 0));  // at (40, 10): covers 40..44
    EXPECT_EQ(drawFrame(root.get()), 1u);
    EXPECT_TRUE(colorNear(pixelAtPoint(10, 10), kBlack));
    EXPECT_TRUE(colorNear(pixelAtPoint(30, 14), rgba(255, 255, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(43, 13), rgba(255, 255, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(39, 9), kBlack));

    // The same 200 as single sprites are joined by the renderer.
    RefPtr<Node> loose(Node::create());
    for (int i = 0; i < 200; ++i) loose->addChild(Sprite::create("dot.png"));
    EXPECT_EQ(drawFrame(loose.get()), 1u);
}

// A sprite keeps its world box while it is drawn where it was; a new
// picture rect under the same transform (anchored at its corner, so the
// transform does not change) is measured again: once out of sight, now half in.
TEST_F(SpriteDrawTest, ASpriteWhosePictureGrowsUnderTheSameTransformShowsAtOnce) {
    writeSolidPng(fixturePath("bar.png"), 40, 10, Color4B(0, 0, 255, 255));
    RefPtr<Node> root(Node::create());
    Sprite* sprite = Sprite::create("bar.png", Rect(0, 0, 20, 10));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(-30, 100);  // x -30..-10: out of sight
    root->addChild(sprite);
    drawFrame(root.get());
    EXPECT_EQ(renderer_->getCulledCount(), 1u);
    sprite->setTextureRect(Rect(0, 0, 40, 10));  // x -30..10
    EXPECT_EQ(drawFrame(root.get()), 1u);
    EXPECT_TRUE(colorNear(pixelAtPoint(5, 105), rgba(0, 0, 255)));
    Quad narrow = sprite->getQuad();
    narrow.br.position.x = narrow.tr.position.x = 25.f;  // x -30..-5
    sprite->setQuad(narrow);
    drawFrame(root.get());
    EXPECT_EQ(renderer_->getCulledCount(), 1u);
}

// A batch keeps its sprites' corners from frame to frame and works them
// out again only under a marked node: after each change the frame is the
// one a batch working everything out afresh draws, and the change shows.
TEST_F(SpriteDrawTest, ABatchKeepingItsCornersDrawsEveryChangeAsAFreshOne) {
    // Four colours, one a quadrant, so turns and flips show.
    writePng(fixturePath("quads.png"), 8, 8, [](int x, int y) {
        return x < 4 ? (y < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                     : (y < 4 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 0, 255));
    });
    RefPtr<Node> root(Node::create());
    SpriteBatchNode* batch = SpriteBatchNode::create("quads.png");
    ASSERT_NE(batch, nullptr);
    batch->setPosition(10, 20);
    root->addChild(batch);
    auto make = [&](float x, float y) {
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        s->setPosition(x, y);
        s->setScale(2.f);
        return s;
    };
    Sprite* a = make(40, 40);
    Sprite* b = make(80, 40);
    Sprite* c = make(120, 40);
    Sprite* under = make(6, 0);  // c's children, one below it
    Sprite* over = make(-6, 4);
    batch->addChild(a);
    batch->addChild(b);
    batch->addChild(c);
    c->addChild(under, -1);
    c->addChild(over, 1);
    RefPtr<Sprite> loose(make(160, 40));  // in and out of the batch

    auto frame = [&] {
        drawFrame(root.get());
        return surface_->readPixels();
    };
    auto afresh = [&] {
        for (Node* n : std::initializer_list<Node*>{batch, a, b, c, under, over, loose.get()}) n->markShapeChanged();
        return frame();
    };
    // What changes, and whether the frame shows it at once.
    struct Change {
        const char* what;
        std::function<void()> make;
        bool shows = true;
    };
    const Change changes[] = {
        {"move", [&] { a->setPosition(50, 60); }},
        {"turn", [&] { b->setRotation(90.f); }},
        {"scale", [&] { a->setScale(3.f, 1.f); }},
        {"anchor", [&] { b->setAnchorPoint(Vec2(0, 0)); }},
        {"flip", [&] { a->setFlipX(true); }},
        {"texture rect", [&] { b->setTextureRect(Rect(0, 0, 4, 8)); }},
        {"hide", [&] { a->setVisible(false); }},
        {"move a grandchild", [&] { over->setPosition(-6, 12); }},
        {"reorder a grandchild", [&] { c->reorderChild(under, 2); }},
        {"hide a parent", [&] { c->setVisible(false); }},
        {"move under a hidden parent", [&] { over->setPosition(0, 20); }, false},
        {"show the parent", [&] { c->setVisible(true); }},
        {"move the parent", [&] { c->setPosition(150, 80); }},
        {"add", [&] { batch->addChild(loose.get()); }},
        {"remove", [&] { batch->removeChild(loose.get(), false); }},
        {"move while out", [&] { loose->setPosition(200, 90); }, false},
        {"add back", [&] { batch->addChild(loose.get()); }},
        {"reorder", [&] { batch->reorderChild(a, -1), a->setVisible(true); }},
        {"fade", [&] { b->setOpacity(100); }},
        {"tint the batch", [&] { batch->setCascadeColorEnabled(true), batch->setColor(Color3B(255, 0, 255)); }},
        {"move the batch", [&] { batch->setPosition(30, 0); }},
    };
    std::vector<uint8_t> before = frame();
    for (const Change& change : changes) {
        change.make();
        std::vector<uint8_t> kept = frame();
        EXPECT_EQ(kept != before, change.shows) << change.what;
        EXPECT_TRUE(kept == afresh()) << change.what;
        before = kept;
    }
}

// The renderer joins commands of the same texture and blend, also past
// commands of other textures that they do not overlap, and keeps painter's
// order wherever they do; what cannot be seen is not drawn at all.
TEST_F(SpriteDrawTest, RendererJoinsCommandsWithoutChangingTheFrame) {
    // How commands join, alone: a square wholly under an opaque one would
    // otherwise be left out (OcclusionCullTest covers that).
    renderer_->setOcclusionCulling(false);
    writeSolidPng(fixturePath("red.png"), 20, 20, Color4B(255, 0, 0, 255));
    writeSolidPng(fixturePath("blue.png"), 20, 20, Color4B(0, 0, 255, 255));
    struct Case {
        const char* name;
        float blueX;       // the blue square between two red ones at x 50 and x 90
        unsigned draws;    // red, blue, red: joined where the blue one is apart
        uint32_t at90;     // what shows at (90, 100): the second red one is on top
    };
    const Case cases[] = {
        {"apart", 200.f, 2u, rgba(255, 0, 0)},
        {"under the second red", 90.f, 3u, rgba(255, 0, 0)},
        {"between, edge to edge with both", 70.f, 3u, rgba(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root(Node::create());
        Sprite* first = Sprite::create("red.png");
        first->setPosition(50, 100);
        Sprite* blue = Sprite::create("blue.png");
        blue->setPosition(c.blueX, 100);
        Sprite* second = Sprite::create("red.png");
        second->setPosition(90, 100);
        root->addChild(first);
        root->addChild(blue);
        root->addChild(second);
        EXPECT_EQ(drawFrame(root.get()), c.draws);
        EXPECT_TRUE(colorNear(pixelAtPoint(50, 100), rgba(255, 0, 0)));
        EXPECT_TRUE(colorNear(pixelAtPoint(90, 100), c.at90));
        if (c.blueX != 90.f) {
            EXPECT_TRUE(colorNear(pixelAtPoint(c.blueX, 100), rgba(0, 0, 255)));
        }
    }

    // Off screen, or fully transparent: no draw call.
    RefPtr<Node> hidden(Node::create());
    Sprite* outside = Sprite::create("red.png");
    outside->setPosition(-40, 100);
    Sprite* clear = Sprite::create("blue.png");
    clear->setPosition(100, 100);
    clear->setOpacity(0);
    LayerColor* overlay = LayerColor::create(Color4B(0, 0, 0, 0));
    hidden->addChild(outside);
    hidden->addChild(clear);
    hidden->addChild(overlay);
    EXPECT_EQ(drawFrame(hidden.get()), 0u);
    EXPECT_EQ(renderer_->getCulledCount(), 2u);  // the overlay skips itself
    EXPECT_TRUE(colorNear(pixelAtPoint(100, 100), kBlack));

    // A clear square still paints under a blend that replaces what is below.
    clear->setBlendFunc(BlendFunc::disabled());
    EXPECT_EQ(drawFrame(hidden.get()), 1u);
}

// A node that clips its children to a world rectangle, as a scroll view does.
class ClipNode : public Node {
public:
    explicit ClipNode(const Rect& clip) : clip_(clip) {}
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        renderer.pushScissor(clip_);
        Node::visit(renderer, parentTransform);
        renderer.popScissor();
    }

private:
    Rect clip_;
};

Sprite* addSprite(Node* parent, const char* file, float x, float y) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}

TEST_F(SpriteDrawTest, ABatchPassesABatchWhoseCommandsAllLieBesideIt) {
    writeSolidPng(fixturePath("red.png"), 20, 20, Color4B(255, 0, 0, 255));
    writeSolidPng(fixturePath("blue.png"), 20, 20, Color4B(0, 0, 255, 255));
    // The two blue squares' joint box covers (200, 300), neither square does:
    // the second red one joins the first.
    RefPtr<Node> root(Node::create());
    addSprite(root.get(), "red.png", 50, 100);
    addSprite(root.get(), "blue.png", 50, 300);
    addSprite(root.get(), "blue.png", 200, 100);
    addSprite(root.get(), "red.png", 200, 300);
    EXPECT_EQ(drawFrame(root.get()), 2u);
    EXPECT_TRUE(colorNear(pixelAtPoint(200, 300), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(50, 300), rgba(0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(200, 100), rgba(0, 0, 255)));

    // One that only touches the frame's edge, or has no size, covers no pixel.
    RefPtr<Node> unseen(Node::create());
    addSprite(unseen.get(), "red.png", -10, 100);
    addSprite(unseen.get(), "red.png", 100, 100)->setScaleX(0.f);
    EXPECT_EQ(drawFrame(unseen.get()), 0u);
    EXPECT_EQ(renderer_->getCulledCount(), 2u);
}

TEST_F(SpriteDrawTest, AScissorTravelsWithItsBatchAndCutsOnlyWhatCrossesIt) {
    writeSolidPng(fixturePath("red.png"), 20, 20, Color4B(255, 0, 0, 255));
    writeSolidPng(fixturePath("blue.png"), 20, 20, Color4B(0, 0, 255, 255));
    // Red squares before, inside, across the clip's right edge (x 100) and
    // after it; a blue one after, over the part of the crossing one that
    // the clip cut away.
    RefPtr<Node> root(Node::create());
    addSprite(root.get(), "red.png", 30, 100);
    auto* clip = new ClipNode(Rect(0, 0, 100, 480));
    clip->autorelease();
    root->addChild(clip);
    addSprite(clip, "red.png", 60, 100);
    addSprite(clip, "red.png", 100, 200);
    addSprite(root.get(), "red.png", 160, 100);
    addSprite(root.get(), "blue.png", 115, 200);
    // The inside one and the one after join the first; the crossing one is
    // drawn under its clip; the blue one alone.
    EXPECT_EQ(drawFrame(root.get()), 3u);
    EXPECT_TRUE(colorNear(pixelAtPoint(60, 100), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(160, 100), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(95, 200), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(102, 200), kBlack));
    EXPECT_TRUE(colorNear(pixelAtPoint(108, 200), rgba(0, 0, 255)));

    // Clearing under a scissor clears its rectangle only.
    surface_->makeCurrent();
    renderer_->beginFrame();
    root->visit(*renderer_, AffineTransform::identity());
    renderer_->pushScissor(Rect(0, 0, 40, 480));
    renderer_->clear(Color4F(0.f, 1.f, 0.f, 1.f));
    renderer_->popScissor();
    renderer_->endFrame();
    EXPECT_TRUE(colorNear(pixelAtPoint(30, 100), rgba(0, 255, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(60, 100), rgba(255, 0, 0)));
}

TEST_F(SpriteDrawTest, BatchRefusesSpritesOfAnotherTexture) {
    writeSolidPng(fixturePath("a.png"), 4, 4, Color4B(255, 0, 0, 255));
    writeSolidPng(fixturePath("b.png"), 4, 4, Color4B(0, 255, 0, 255));
    int boxes = 0;
    setMessageBoxObserver([&](const std::string&, const std::string&) { ++boxes; });
    RefPtr<SpriteBatchNode> batch(SpriteBatchNode::create("a.png", 2));
    Sprite* foreign = Sprite::create("b.png");
    batch->addChild(foreign);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(boxes, 1);
    setMessageBoxObserver(nullptr);

    Sprite* own = Sprite::create("a.png");
    batch->addChild(own);
    own->removeFromParent();
    EXPECT_EQ(own->getBatchNode(), nullptr);
}

TEST_F(SpriteDrawTest, ColourLayerFillsAndFades) {
    RefPtr<LayerColor> layer(LayerColor::create(Color4B(0, 0, 255, 255), 100, 50));
    layer->setPosition(10, 10);
    drawFrame(layer.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(60, 30), rgba(0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(115, 30), kBlack));
    layer->setOpacity(64);
    drawFrame(layer.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(60, 30), rgba(0, 0, 64)));

    // A cross-fade's global alpha scales everything drawn.
    layer->setOpacity(255);
    renderer_->setGlobalAlpha(0.5f);
    drawFrame(layer.get());
    renderer_->setGlobalAlpha(1.f);
    EXPECT_TRUE(colorNear(pixelAtPoint(60, 30), rgba(0, 0, 128)));
}

TEST_F(SpriteDrawTest, HdPicturesAtScaleTwoCoverTheSamePoints) {
    writeSolidPng(fixturePath("pic.png"), 10, 10, Color4B(255, 0, 0, 255));
    writeSolidPng(fixturePath("hd/pic.png"), 20, 20, Color4B(0, 255, 0, 255));
    useScale(2.f);
    RefPtr<Node> root(Node::create());
    Sprite* sprite = Sprite::create("pic.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 20);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setPosition(50, 50);
    root->addChild(sprite);
    drawFrame(root.get());
    // The hd picture is shown; 10x10 points = 20x20 pixels around (100, 860).
    EXPECT_TRUE(colorNear(pixelAtPoint(50, 50), rgba(0, 255, 0)));
    EXPECT_TRUE(colorNear(surface_->pixelAt(91, 960 - 109), rgba(0, 255, 0)));
    EXPECT_TRUE(colorNear(surface_->pixelAt(88, 960 - 100), kBlack));
    EXPECT_TRUE(colorNear(surface_->pixelAt(112, 960 - 100), kBlack));
}

TEST_F(SpriteDrawTest, RenderTextureKeepsWhatWasDrawnIntoItUpright) {
    RefPtr<RenderTexture> target(RenderTexture::create(40, 20));
    ASSERT_TRUE(target);
    RefPtr<LayerColor> bottomHalf(LayerColor::create(Color4B(255, 0, 0, 255), 40, 10));
    surface_->makeCurrent();
    ASSERT_TRUE(target->begin());
    target->renderNode(bottomHalf.get());
    target->end();
    EXPECT_TRUE(target->saveToFile("screenshot.jpg"));

    target->setPosition(100, 100);  // the sprite inside covers 100..140 x 100..120
    drawFrame(target.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(120, 104), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(120, 116), kBlack));
}

TEST_F(SpriteDrawTest, DirectorDrawsTheRunningSceneOnTheWholeSurface) {
    useScale(2.f);
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 255, 255)));
    director->runWithScene(scene);
    director->drawScene();
    EXPECT_TRUE(colorNear(surface_->pixelAt(0, 0), rgba(255, 0, 255)));
    EXPECT_TRUE(colorNear(surface_->pixelAt(639, 959), rgba(255, 0, 255)));
    EXPECT_TRUE(colorNear(surface_->pixelAt(320, 480), rgba(255, 0, 255)));
    director->end();
}

TEST_F(SpriteDrawTest, ACustomNodeDrawsItsOwnTrianglesOnBothBackends) {
    struct Triangle : Node {
        void draw(Renderer& renderer, const AffineTransform& transform) override {
            static const Vec2 positions[3] = {{0, 0}, {40, 0}, {0, 40}};
            static const Color4B colors[3] = {{0, 255, 255, 255}, {0, 255, 255, 255}, {0, 255, 255, 255}};
            DrawCommand cmd;
            cmd.primitive = Primitive::Triangles;
            cmd.positions = positions;
            cmd.colors = colors;
            cmd.count = 3;
            cmd.transform = transform;
            renderer.draw(cmd);
        }
    };
    RefPtr<Triangle> node(new Triangle());
    node->release();
    node->setPosition(100, 100);
    EXPECT_EQ(drawFrame(node.get()), 1u);
    EXPECT_TRUE(colorNear(pixelAtPoint(105, 105), rgba(0, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(135, 135), kBlack));

    auto null = createRenderer(RendererKind::Null);
    null->beginFrame();
    node->visit(*null, AffineTransform::identity());
    null->endFrame();
    EXPECT_EQ(null->getDrawCallCount(), 1u);
    EXPECT_EQ(null->getVertexCount(), 3u);
}

}  // namespace

namespace {

// Pictures packed into a sheet: the game names the picture, the sprite shows
// its piece of the sheet's texture; a damaged index line leaves that picture
// to its own file.
TEST_F(SpriteDrawTest, APackedPictureIsDrawnFromItsSheet) {
    writePng(fixturePath("sheet-test.png"), 8, 4,
             [](int x, int) { return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
    // Its own files (for tools) hold something else: the sheet wins.
    writeSolidPng(fixturePath("left.png"), 4, 4, Color4B(0, 255, 0, 255));
    writeSolidPng(fixturePath("right.png"), 4, 4, Color4B(0, 255, 0, 255));
    writeSolidPng(fixturePath("broken.png"), 2, 2, Color4B(255, 255, 0, 255));
    writeFile(fixturePath("picture-sheets.txt"),
              "# test\nsheet sheet-test.png 8 4\nleft.png 0 0 4 4\nright.png 4 0 4 4\nbroken.png 1 x\n");
    TextureCache::getInstance()->removeAllTextures();

    RefPtr<Node> root(Node::create());
    Sprite* left = Sprite::create("left.png");
    Sprite* right = Sprite::create("right.png");
    Sprite* broken = Sprite::create("broken.png");
    ASSERT_TRUE(left && right && broken);
    Texture2D* sheet = TextureCache::getInstance()->addImage("sheet-test.png");
    EXPECT_EQ(left->getTexture(), sheet);
    EXPECT_EQ(TextureCache::getInstance()->addImage("right.png"), sheet);
    EXPECT_EQ(right->getContentSize(), Size(4, 4));
    EXPECT_NE(broken->getTexture(), sheet);
    left->setScale(5.f);
    left->setPosition(50, 50);
    right->setScale(5.f);
    right->setPosition(100, 50);
    broken->setScale(5.f);
    broken->setPosition(150, 50);
    root->addChild(left);
    root->addChild(right);
    root->addChild(broken);
    EXPECT_EQ(drawFrame(root.get()), 2u);  // the two pieces share one draw call
    EXPECT_TRUE(colorNear(pixelAtPoint(50, 50), rgba(255, 0, 0)));
    EXPECT_TRUE(colorNear(pixelAtPoint(100, 50), rgba(0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAtPoint(150, 50), rgba(255, 255, 0)));

    // A shop icon swapped by name shows the whole piece.
    EXPECT_TRUE(left->setPicture("right.png"));
    EXPECT_EQ(left->getTextureRect(), Rect(4, 0, 4, 4));
    drawFrame(root.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(50, 50), rgba(0, 0, 255)));
}

// A sheet missing beside its index leaves its pictures to their own files,
// even where a sheet of that name lies further on the search path (the
// normal set's, packed for other pieces).
TEST_F(SpriteDrawTest, APictureWhoseSheetIsMissingIsDrawnFromItsOwnFile) {
    writeSolidPng(fixturePath("alone.png"), 4, 4, Color4B(0, 255, 0, 255));
    writeFile(fixturePath("picture-sheets.txt"), "sheet sheet-gone.png 8 4\nalone.png 4 0 4 4\n");
    writePng(fixturePath("behind/sheet-gone.png"), 8, 4,
             [](int x, int) { return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
    FileUtils::getInstance()->addSearchPath(fixturePath("behind/"));
    TextureCache::getInstance()->removeAllTextures();

    EXPECT_EQ(PictureSheets::getInstance()->find("alone.png"), nullptr);
    RefPtr<Sprite> alone(Sprite::create("alone.png"));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->getTexture()->getPixelsWide(), 4);
    alone->setScale(5.f);
    alone->setPosition(50, 50);
    drawFrame(alone.get());
    EXPECT_TRUE(colorNear(pixelAtPoint(50, 50), rgba(0, 255, 0)));
}

TEST_F(SpriteDrawTest, ColourLayersJoinASheetThroughItsWhiteSquare) {
    // A red piece and a 2x2 white square in one sheet.
    writePng(fixturePath("sheet-white.png"), 8, 4,
             [](int x, int) { return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(255, 255, 255, 255); });
    writeSolidPng(fixturePath("red.png"), 4, 4, Color4B(255, 0, 0, 255));
    writeFile(fixturePath("picture-sheets.txt"), "sheet sheet-white.png 8 4\nred.png 0 0 4 4\nwhite 5 1 2 2\n");
    TextureCache::getInstance()->removeAllTextures();
    // The red piece five times over, centred on (x, y).
    auto redSquare = [](Node* parent, float x, float y) {
        Sprite* sprite = Sprite::create("red.png");
        sprite->setScale(5.f);
        sprite->setPosition(x, y);
        parent->addChild(sprite);
    };

    // A dim layer over a picture, a picture over the layer: painter's order
    // in one draw call, each pixel its plain blend.
    RefPtr<Node> root(Node::create());
    redSquare(root.get(), 50, 50);
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 128, 128), 320, 200);
    root->addChild(dim);
    redSquare(root.get(), 100, 50);
    LayerColor* alone = LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
    alone->setPosition(200, 300);
    root->addChild(alone);
    EXPECT_EQ(drawFrame(root.get()), 1u);
    EXPECT_TRUE(colorNear(pixelAtPoint(50, 50), rgba(127, 0, 64), 1));   // red under half-dark blue
    EXPECT_TRUE(colorNear(pixelAtPoint(100, 50), rgba(255, 0, 0), 0));  // red over it
    EXPECT_TRUE(colorNear(pixelAtPoint(150, 50), rgba(0, 0, 64), 1));    // the layer on black
    EXPECT_TRUE(colorNear(pixelAtPoint(210, 310), rgba(0, 255, 0), 0));

    // A colour first: the sheet's picture takes its batch over.
    RefPtr<Node> first(Node::create());
    LayerColor* back = LayerColor::create(Color4B(0, 255, 0, 255), 40, 40);
    first->addChild(back);
    redSquare(first.get(), 20, 20);
    EXPECT_EQ(drawFrame(first.get()), 1u);
    EXPECT_TRUE(colorNear(pixelAtPoint(2, 38), rgba(0, 255, 0), 0));
    EXPECT_TRUE(colorNear(pixelAtPoint(20, 20), rgba(255, 0, 0), 0));
}

}  // namespace
