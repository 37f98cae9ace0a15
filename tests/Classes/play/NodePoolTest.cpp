// Items are recycled through the node pool, last in first out.
#include <gtest/gtest.h>

#include "Classes/play/BombItem.h"
#include "Classes/play/CoinItem.h"
#include "Classes/play/NodePool.h"
#include "Classes/play/TimeItem.h"
#include "PlayFixture.h"

namespace {

class NodePoolTest : public PlayFixture {
protected:
    // These tests run no frames, so autoreleased objects are let go by hand, before the base class
    // ends the director.
    void TearDown() override {
        engine::AutoreleasePool::getInstance().drain();
        PlayFixture::TearDown();
    }
};

TEST_F(NodePoolTest, AnEmptyPoolMakesNewItemsAndReturnedOnesGrowIt) {
    NodePool* pool = NodePool::create();
    // The test holds its own reference to the pool and the parent until the releases at the end.
    pool->retain();
    engine::Node* parent = engine::Node::create();
    parent->retain();

    BombItem* bomb = pool->createBombItem();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(pool->spareBombs(), 0u);
    parent->addChild(bomb);
    // Handing a node back does two things: it leaves its parent and joins the spares of its kind.
    pool->addNode(bomb);
    EXPECT_EQ(pool->spareBombs(), 1u);
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_EQ(pool->createBombItem(), bomb);

    // Three coins are stocked and one is taken out, which leaves two spares.
    pool->createCoinItems(3);
    CoinItem* last = pool->createCoinItem();
    EXPECT_EQ(pool->spareCoins(), 2u);
    parent->addChild(last);
    pool->addNode(last);
    EXPECT_EQ(pool->createCoinItem(), last);

    // A node of another kind only leaves its parent.
    engine::Node* other = engine::Node::create();
    parent->addChild(other);
    pool->addNode(other);
    EXPECT_EQ(other->getParent(), nullptr);
    // The last coin was taken out again, leaving two, and the only bomb is in use. The total of 2
    // + 0 + 0 shows that the plain node was not stored.
    EXPECT_EQ(pool->spareCoins() + pool->spareBombs() + pool->spareTimeItems(), 2u);

    parent->release();
    pool->release();
}

TEST_F(NodePoolTest, ItemsAreSensorsAndPickUpAsTheyShould) {
    b2World world(b2Vec2(0, -12));
    engine::Node* parent = engine::Node::create();
    parent->retain();
    TimeItem* clock = TimeItem::create();
    ASSERT_NE(clock, nullptr);
    // World positions are points divided by 32, so (64, 96) becomes (2, 3) for the body.
    clock->addToWorldAtPosition(&world, parent, engine::Vec2(64, 96));
    b2Body* body = clock->getBody();
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 1.f);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetFriction(), 2.f);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetRestitution(), 0.f);
    EXPECT_EQ(body->GetPosition(), b2Vec2(2, 3));
    EXPECT_TRUE(clock->isActive());
    clock->pickedUp();
    EXPECT_FALSE(clock->isActive());
    EXPECT_FALSE(clock->isMarkedForRemoval());  // only after its pop
    // No frame runs here, so the test itself makes the call that ends the pick-up. Until then the
    // item is inactive but not yet due for removal.
    clock->removed();
    EXPECT_TRUE(clock->isMarkedForRemoval());
    parent->release();
}

}  // namespace
