/*
 * Checks the catalogue of ball upgrades and the list of purchases behind it, through the shared
 * BallInventory. IoFixture drops that instance before a test, so a test that plants a stored list
 * or a translation does it before its first inventory() call. Tests add purchases with buy() and
 * then ask for two things: the active element, which is the highest owned level, and the
 * purchasable element, which is the level after it. Two parameterised suites cover the complete
 * ladders and stored lists that do not fit the catalogue.
 */
#include <gtest/gtest.h>

#include "Classes/io/BallInventory.h"
#include "Classes/io/RecordFile.h"
#include "tests/Classes/io/IoFixture.h"

namespace {

class BallInventoryTest : public IoFixture {
protected:
    // Adds straight to the owned list. No coins are taken and nothing is checked here, so a test
    // may add the same level twice.
    void buy(int type, int level) { BallInventory::sharedInventory()->getOwnedItems()->addItem(type, level); }
    BallInventory* inventory() { return BallInventory::sharedInventory(); }
};

// values and prices run in parallel, indexed by level from 0. The test loops over values and reads
// prices at the same index, so both need the same length.
struct LadderCase {
    int type;
    const char* description;
    std::vector<float> values;
    std::vector<int> prices;
};

class CatalogueTest : public BallInventoryTest, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(CatalogueTest, LadderIsExactlyAsTabled) {
    const LadderCase& c = GetParam();
    // The maximum is a count, not an index: type 0 has seven values, so 7 is expected while its
    // top level is 6.
    ASSERT_EQ(inventory()->getMaxLevelForItemType(c.type), static_cast<int>(c.values.size()));
    // Walk the ladder by buying it level by level.
    for (size_t level = 0; level < c.values.size(); ++level) {
        BallItem* next = inventory()->getPurchasableElementForType(c.type);
        ASSERT_NE(next, nullptr) << "level " << level;
        EXPECT_EQ(next->getType(), c.type);
        EXPECT_EQ(next->getLevel(), static_cast<int>(level));
        EXPECT_EQ(next->getDescription(), c.description);
        EXPECT_FLOAT_EQ(next->getValue(), c.values[level]);
        EXPECT_EQ(next->getPrice(), c.prices[level]);
        buy(c.type, next->getLevel());
        // This compares pointers: the element on offer before the purchase must be the very object
        // that is active after it, not an equal copy.
        EXPECT_EQ(inventory()->getActiveElementForType(c.type), next);
    }
    EXPECT_EQ(inventory()->getPurchasableElementForType(c.type), nullptr) << "top level owned";
}

INSTANTIATE_TEST_SUITE_P(
    Types, CatalogueTest,
    ::testing::Values(
        LadderCase{0, "Kick Strength", {0.75f, 0.85f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f},
                   {200, 800, 1200, 3000, 6600, 10000, 20000}},
        LadderCase{1, "Ball Size", {1.1f, 1.15f, 1.175f, 1.2f, 1.225f, 1.25f, 1.275f},
                   {300, 750, 1600, 2500, 6000, 10000, 25000}},
        LadderCase{2, "Ball Bounce", {0.38f, 0.45f, 0.5f, 0.527f, 0.55f, 0.575f, 0.6f},
                   {250, 500, 1400, 3000, 7000, 11000, 18000}},
        LadderCase{3, "Slower Red Line Descent", {1.3f, 1.5f, 1.7f, 2.0f, 2.2f}, {2000, 7000, 10000, 25000, 30000}}));

TEST_F(BallInventoryTest, NothingOwned) {
    EXPECT_EQ(inventory()->getItemTypeList(), (std::vector<int>{0, 1, 2, 3}));
    for (int type = 0; type < 4; ++type) {
        EXPECT_EQ(inventory()->getActiveElementForType(type), nullptr);
        // -1 means no level is owned, one below the level 0 that is on offer.
        EXPECT_EQ(inventory()->getOwnedItems()->maxOwnedLevelForType(type), -1);
        EXPECT_EQ(inventory()->getPurchasableElementForType(type)->getLevel(), 0);
    }
    EXPECT_FALSE(dataExists("ownedItems.proto")) << "nothing is stored before a purchase";
}

TEST_F(BallInventoryTest, EveryUpgradeNameIsTranslated) {
    // The literals are split before the "e" because a hex escape takes in every hex digit that
    // follows; unsplit, \x9F and the letter would be read as one escape.
    writeResource("strings-en.localization", "\"Kick Strength\" = \"Schusskraft\"; \"Ball Size\" = \"Ballgr\xC3\xB6\xC3\x9F" "e\";");
    EXPECT_EQ(inventory()->getPurchasableElementForType(0)->getDescription(), "Schusskraft");
    EXPECT_EQ(inventory()->getPurchasableElementForType(1)->getDescription(), "Ballgr\xC3\xB6\xC3\x9F" "e");
    // A name the file does not hold stays English.
    EXPECT_EQ(inventory()->getPurchasableElementForType(2)->getDescription(), "Ball Bounce");
}

TEST_F(BallInventoryTest, BuyableTypesByCoins) {
    // The first levels cost 200, 300, 250 and 2000, and coins equal to the price are enough. With
    // 250 coins types 0 and 2 qualify, giving 2; at 300 type 1 joins them, and type 3 follows at
    // 2000.
    const std::pair<int, int> cases[] = {{199, 0}, {200, 1}, {249, 1}, {250, 2}, {300, 3}, {1999, 3}, {2000, 4}};
    for (auto [coins, types] : cases) EXPECT_EQ(inventory()->getNumberOfBuyableTypesWithCoins(coins), types) << coins;
}

TEST_F(BallInventoryTest, PurchasesAreStoredAndTheOwnedLevelIsTheMaximum) {
    buy(1, 0);
    buy(1, 1);
    buy(1, 2);
    EXPECT_EQ(inventory()->getOwnedItems()->maxOwnedLevelForType(1), 2);
    EXPECT_FLOAT_EQ(inventory()->getActiveElementForType(1)->getValue(), 1.175f);
    EXPECT_EQ(inventory()->getPurchasableElementForType(1)->getLevel(), 3);
    EXPECT_EQ(inventory()->getPurchasableElementForType(1)->getPrice(), 2500);
    EXPECT_EQ(inventory()->getOwnedItems()->maxOwnedLevelForType(0), -1) << "other types are unaffected";

    buy(0, 0);
    buy(0, 0);  // a repeated purchase still counts as one
    // Three purchases of type 1 and two of type 0 make 5, because the list keeps duplicates.
    EXPECT_EQ(inventory()->getOwnedItems()->getOwnedItemsCount(), 5) << "purchases, not types";

    // A fresh process reads the same purchases back.
    BallInventory::resetSharedInventoryForTesting();
    // No save is called in this test, so after the reset the 5 purchases come from what addItem
    // stored.
    EXPECT_EQ(inventory()->getOwnedItems()->getOwnedItemsCount(), 5);
    EXPECT_EQ(inventory()->getOwnedItems()->maxOwnedLevelForType(1), 2);
}

TEST_F(BallInventoryTest, AllRedLineLevelsOwned) {
    for (int level = 0; level < 5; ++level) buy(3, level);
    EXPECT_EQ(inventory()->getPurchasableElementForType(3), nullptr);
    EXPECT_FLOAT_EQ(inventory()->getActiveElementForType(3)->getValue(), 2.2f);
}

// A list from another build may name levels or types this catalogue lacks.
struct ForeignCase {
    int type;
    int level;
    int activeLevel;  // -1: none
    bool purchasable;
};

class ForeignListTest : public BallInventoryTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignListTest, NeverIndexesOutOfRange) {
    const ForeignCase& c = GetParam();
    dao::OwnedItemsDao stored;
    dao::OwnedItem* item = stored.add_owneditems();
    item->set_type(c.type);
    item->set_level(c.level);
    // The list has to be on disk before the first inventory() call below, because the new shared
    // instance takes its purchases from there.
    ASSERT_TRUE(serializeToFile("ownedItems.proto", stored));

    BallItem* active = inventory()->getActiveElementForType(c.type);
    if (c.activeLevel < 0) {
        EXPECT_EQ(active, nullptr);
    } else {
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->getLevel(), c.activeLevel);
    }
    EXPECT_EQ(inventory()->getPurchasableElementForType(c.type) != nullptr, c.purchasable);
    // The single stored item can finish at most one ladder, so at least three types stay buyable
    // with 1073741824 coins.
    EXPECT_GE(inventory()->getNumberOfBuyableTypesWithCoins(1 << 30), 3);
}

// Levels past the end fall back to the last index, 6 for a ladder of seven and 4 for one of five.
// 2147483647 is the largest 32-bit int, so a plain level + 1 would overflow there.
INSTANTIATE_TEST_SUITE_P(Levels, ForeignListTest,
                         ::testing::Values(ForeignCase{3, 5, 4, false},      // one past the ladder: top level
                                           ForeignCase{0, 1000, 6, false},   // far past it
                                           ForeignCase{1, 2147483647, 6, false},
                                           ForeignCase{2, -3, -1, true},     // a negative level owns nothing
                                           ForeignCase{9, 1, -1, false}));   // an unknown type

}  // namespace
