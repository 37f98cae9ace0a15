#include <gtest/gtest.h>

#include <cmath>

#include "OffscreenStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"

using namespace engine;
using skykick::test::colorNear;

namespace {

/// One still particle of the given size, spin and colour at `at`.
ParticleSystemQuad* oneParticle(const Vec2& at, float size, float spin, const Color4F& color,
                                bool additive) {
    ParticleSystemQuad* s = ParticleSystemQuad::createWithTotalParticles(8);
    s->setActive(false);
    s->setLife(10.f);
    s->setStartSize(size);
    s->setEndSize(size);
    s->setStartSpin(spin);
    s->setEndSpin(spin);
    s->setStartColor(color);
    s->setEndColor(color);
    s->setSourcePosition(at);
    s->setBlendAdditive(additive);
    s->addParticle();
    s->update(0.f);
    return s;
}

TEST(ParticleSystemQuad, EachParticleIsASquareOfItsSizeTurnedClockwiseByItsSpin) {
    ParticleSystemQuad* flat = oneParticle(Vec2(100, 50), 20.f, 0.f, Color4F(1, 1, 1, 1), false);
    const Quad& q = flat->getQuads()[0];
    EXPECT_EQ(q.bl.position, Vec2(90, 40));
    EXPECT_EQ(q.tr.position, Vec2(110, 60));
    EXPECT_EQ(q.tl.texCoord, Tex2F(0, 0));  // the picture's top-left at the top-left corner
    EXPECT_EQ(q.br.texCoord, Tex2F(1, 1));

    ParticleSystemQuad* turned = oneParticle(Vec2(0, 0), 20.f, 90.f, Color4F(1, 1, 1, 1), false);
    const Quad& r = turned->getQuads()[0];
    // A quarter turn clockwise takes the top-left corner to the top-right.
    EXPECT_NEAR(r.tl.position.x, 10.f, 1e-4f);
    EXPECT_NEAR(r.tl.position.y, 10.f, 1e-4f);
    EXPECT_NEAR((r.tr.position - r.tl.position).length(), 20.f, 1e-4f);
    AutoreleasePool::getInstance().drain();
}

TEST(ParticleSystemQuad, AParticleAddedByHandIsDrawnWhereItStartsBeforeTheNextStep) {
    // A particle lives and dies at (100, 50); its slot's quad stays behind.
    ParticleSystemQuad* s = oneParticle(Vec2(100, 50), 20.f, 0.f, Color4F(1, 1, 1, 1), false);
    s->setLife(0.1f);
    s->update(20.f);
    ASSERT_EQ(s->getParticleCount(), 0u);
    // A burst added during a frame is drawn before the system steps again.
    s->setSourcePosition(Vec2(0, 0));
    ASSERT_TRUE(s->addParticle());
    const Quad& q = s->getQuads()[0];
    EXPECT_EQ(q.bl.position, Vec2(-10, -10));
    EXPECT_EQ(q.tr.position, Vec2(10, 10));
    AutoreleasePool::getInstance().drain();
}

TEST(ParticleSystemQuad, ColoursArePremultipliedForNormalBlendingOnly) {
    Color4F half(1.f, 0.5f, 0.f, 0.5f);
    ParticleSystemQuad* normal = oneParticle(Vec2(), 4.f, 0.f, half, false);
    ParticleSystemQuad* additive = oneParticle(Vec2(), 4.f, 0.f, half, true);
    EXPECT_EQ(normal->getQuads()[0].bl.color, Color4B(128, 64, 0, 128));
    EXPECT_EQ(additive->getQuads()[0].bl.color, Color4B(255, 128, 0, 128));
    EXPECT_EQ(normal->getBlendFunc(), BlendFunc::premultiplied());
    EXPECT_EQ(additive->getBlendFunc(), BlendFunc::additive());
    EXPECT_TRUE(additive->isBlendAdditive());
    AutoreleasePool::getInstance().drain();
}

TEST(ParticleSystemQuad, AllParticlesGoOutInOneDrawCallAndNoTextureDrawsNothing) {
    std::unique_ptr<Renderer> renderer = createRenderer(RendererKind::Null);
    ParticleSystemQuad* s = ParticleSystemQuad::createWithTotalParticles(50);
    s->setLife(5.f);
    s->setEmissionRate(100.f);
    s->setStartSize(8.f);
    s->setStartColor(Color4F(1, 1, 1, 1));
    s->setSourcePosition(Vec2(50, 50));
    for (int i = 0; i < 30; ++i) s->update(1.f / 60);
    ASSERT_GT(s->getParticleCount(), 10u);
    renderer->beginFrame();
    s->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    EXPECT_EQ(renderer->getDrawCallCount(), 0u);  // the picture did not load

    Texture2D* texture = skykick::test::OffscreenStage::whiteTexture();
    s->setTexture(texture);
    s->setBlendAdditive(true);
    renderer->beginFrame();
    s->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    EXPECT_EQ(renderer->getDrawCallCount(), 1u);
    EXPECT_EQ(renderer->getVertexCount(), s->getParticleCount() * 6ul);
    auto* null = static_cast<NullRenderer*>(renderer.get());
    EXPECT_EQ(null->getLastTexture(), texture);
    EXPECT_EQ(null->getLastBlend(), BlendFunc::additive());
    AutoreleasePool::getInstance().drain();
}

class ParticlePixels : public skykick::test::OffscreenStage {};

TEST_F(ParticlePixels, AParticleCoversItsSquareInItsColour) {
    ParticleSystemQuad* s = oneParticle(Vec2(100, 200), 40.f, 0.f, Color4F(1, 0, 0, 1), false);
    s->setTexture(whiteTexture());
    s->setPosition(Vec2(50, 50));  // particles live in the node's space
    drawFrame(s);
    EXPECT_TRUE(colorNear(colorAt(150, 250), Color3B(255, 0, 0)));
    EXPECT_TRUE(colorNear(colorAt(168, 268), Color3B(255, 0, 0)));
    EXPECT_TRUE(colorNear(colorAt(175, 250), Color3B(0, 0, 0)));  // past the edge
    EXPECT_TRUE(colorNear(colorAt(100, 200), Color3B(0, 0, 0)));  // the node-less spot
    AutoreleasePool::getInstance().drain();
}

TEST_F(ParticlePixels, AdditiveParticlesAddUpAndNormalOnesCoverEachOther) {
    Node* root = Node::create();
    Color4F dimRed(0.5f, 0, 0, 1);
    ParticleSystemQuad* additive = oneParticle(Vec2(80, 100), 40.f, 0.f, dimRed, true);
    additive->addParticle();  // a second one on the same spot
    additive->update(0.f);
    ParticleSystemQuad* normal = oneParticle(Vec2(240, 100), 40.f, 0.f, dimRed, false);
    normal->addParticle();
    normal->update(0.f);
    Texture2D* texture = whiteTexture();
    additive->setTexture(texture);
    normal->setTexture(texture);
    root->addChild(additive);
    root->addChild(normal);
    EXPECT_EQ(drawFrame(root), 2u);
    EXPECT_TRUE(colorNear(colorAt(80, 100), Color3B(255, 0, 0), 6));
    EXPECT_TRUE(colorNear(colorAt(240, 100), Color3B(128, 0, 0), 6));
    AutoreleasePool::getInstance().drain();
}

class ParticleCountPixels : public skykick::test::OffscreenStage {
protected:
    /// Separate lit stretches along the row at design height `y`.
    int runsAt(float y) {
        int runs = 0;
        bool lit = false;
        for (int x = 0; x < 320; ++x) {
            Color3B c = colorAt(static_cast<float>(x), y);
            bool now = c.r > 128;
            if (now && !lit) ++runs;
            lit = now;
        }
        return runs;
    }
};

TEST_F(ParticleCountPixels, TheDrawnParticlesFollowTheRateOverTime) {
    // Two emitters at 20 per second whose source steps along a row every frame,
    // so each particle shows as its own small square.
    Node* root = Node::create();
    Texture2D* texture = whiteTexture();
    ParticleSystemQuad* lasting = ParticleSystemQuad::createWithTotalParticles(100);
    ParticleSystemQuad* brief = ParticleSystemQuad::createWithTotalParticles(100);
    for (ParticleSystemQuad* s : {lasting, brief}) {
        s->setEmissionRate(20.f);
        s->setStartSize(4.f);
        s->setEndSize(4.f);
        s->setStartColor(Color4F(1, 1, 1, 1));
        s->setEndColor(Color4F(1, 1, 1, 1));
        s->setTexture(texture);
        root->addChild(s);
    }
    lasting->setLife(10.f);
    brief->setLife(0.5f);
    lasting->setPosition(Vec2(0, 100));
    brief->setPosition(Vec2(0, 300));
    for (int frame = 0; frame < 60; ++frame) {
        Vec2 source(5.f + static_cast<float>(frame) * 5.f, 0.f);
        lasting->setSourcePosition(source);
        brief->setSourcePosition(source);
        lasting->update(1.f / 60);
        brief->update(1.f / 60);
    }
    drawFrame(root);
    // One second at 20 per second; the brief ones live half a second.
    EXPECT_NEAR(runsAt(100), 20, 1);
    EXPECT_EQ(runsAt(100), static_cast<int>(lasting->getParticleCount()));
    EXPECT_NEAR(runsAt(300), 10, 1);
    EXPECT_EQ(runsAt(300), static_cast<int>(brief->getParticleCount()));
    AutoreleasePool::getInstance().drain();
}

// Out of sight, a system may be passed over by a bound worked out from
// what its particles were born with; the bound must hold every particle's
// square through all of its life, and is not given once anything steers
// the particles.
class ReachProbe : public ParticleSystemQuad {
public:
    static ReachProbe* make() {
        auto* s = new ReachProbe();
        s->initWithTotalParticles(100);
        s->autorelease();
        return s;
    }
    using ParticleSystem::drawnReach;
    using ParticleSystem::reachBound;
};

TEST(ParticleSystemQuad, TheBoundFromBirthsHoldsEveryParticleAllItsLife) {
    ReachProbe* fire = ReachProbe::make();
    // The bottom fire's kind (fast, turning, short-lived), with no
    // spread in speed and life, so the particles reach the bound's edge.
    fire->setEmissionRate(200), fire->setLife(0.5f);
    fire->setAngle(90), fire->setAngleVar(60), fire->setSpeed(100);
    fire->setSourcePosition(Vec2(160, -15));
    fire->setStartSize(20), fire->setEndSize(20);
    fire->setStartSpinVar(180), fire->setEndSpin(90);
    for (int step = 0; step < 240; ++step) {
        fire->update(step % 5 ? 1.f / 60 : 0.1f);
        float x0, y0, x1, y1, bx0, by0, bx1, by1;
        if (!fire->drawnReach(x0, y0, x1, y1)) continue;
        ASSERT_TRUE(fire->reachBound(bx0, by0, bx1, by1));
        EXPECT_LE(bx0, x0);
        EXPECT_LE(by0, y0);
        EXPECT_GE(bx1, x1);
        EXPECT_GE(by1, y1);
    }
    float b[4];
    fire->setGravity(Vec2(0, -10));
    fire->update(1.f / 60);
    EXPECT_FALSE(fire->reachBound(b[0], b[1], b[2], b[3]));
    AutoreleasePool::getInstance().drain();
}

}  // namespace
