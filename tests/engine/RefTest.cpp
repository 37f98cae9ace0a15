/*
 * Checks reference counting by destroying probes that count their own deaths, and checks that a
 * fixed random seed repeats its sequence. The autorelease pool and the random source are shared by
 * the whole process, so the tests that use them drain or unfix them before they end.
 */
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

// Both objects start with one reference, which autorelease hands to the pool. The extra retain
// takes kept to 2, so the drain leaves it at 1.
TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->autorelease();
    dropped->autorelease();
    kept->retain();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, AssignRetainedIsANoOpForTheSameObject) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    engine::Ref* slot = nullptr;
    engine::assignRetained(slot, p);
    engine::assignRetained(slot, p);
    // One reference from new and one from the slot; assigning the same object twice adds nothing.
    EXPECT_EQ(p->getReferenceCount(), 2u);
    p->release();
    engine::assignRetained(slot, static_cast<Probe*>(nullptr));
    EXPECT_EQ(deaths, 1);
}

TEST(Array, RemoveLastReleasesAndAppendingItselfIsSafe) {
    int deaths = 0;
    auto* a = engine::Array::create();
    auto* p = new Probe(&deaths);
    a->addObject(p);
    p->release();
    // The source grows while it is being read, so the append must stop at the original count: one
    // element becomes two.
    a->addObjectsFromArray(a);
    EXPECT_EQ(a->count(), 2u);
    a->removeLastObject();
    EXPECT_EQ(deaths, 0);
    a->removeLastObject();
    EXPECT_EQ(deaths, 1);
    engine::AutoreleasePool::getInstance().drain();
}

}  // namespace

#include "engine/base/DeviceRandom.h"

namespace {

TEST(DeviceRandom, AFixedSeedGivesTheSameSequence) {
    engine::fixDeviceRandom(42);
    uint32_t a1 = engine::deviceRandom(), a2 = engine::deviceRandom();
    engine::fixDeviceRandom(42);
    EXPECT_EQ(engine::deviceRandom(), a1);
    EXPECT_EQ(engine::deviceRandom(), a2);
    engine::unfixDeviceRandom();
}

}  // namespace
