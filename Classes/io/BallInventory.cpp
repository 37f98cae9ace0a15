/*
 * Builds the shop's catalogue from four constant ladders. The base class creates the empty types
 * and loads the purchases in its constructor; init() then turns each table row into a BallItem and
 * appends it to its type. Ownership of the items passes to the catalogue, so pointers handed out
 * by the lookups live only as long as the shared inventory.
 */
#include "Classes/io/BallInventory.h"

#include <cstddef>

#include "libs/localized-strings/LocalizedString.h"

namespace {

// One row of a ladder. Its position in the table becomes the item's level, and purchases are
// stored by level number, so inserting or reordering rows changes what earlier purchases stand
// for.
struct Level {
    float value;
    int price;
};

// The ladders, level 0 first.
const Level kKickStrengthLevels[] = {{0.75f, 200},   {0.85f, 800},   {0.9f, 1200},  {0.95f, 3000},
                                     {1.0f, 6600},   {1.05f, 10000}, {1.1f, 20000}};
const Level kBallSizeLevels[] = {{1.1f, 300},    {1.15f, 750},    {1.175f, 1600}, {1.2f, 2500},
                                 {1.225f, 6000}, {1.25f, 10000},  {1.275f, 25000}};
// The fourth bounce is 0.527, not 0.525.
const Level kBallBounceLevels[] = {{0.38f, 250},   {0.45f, 500},    {0.5f, 1400}, {0.527f, 3000},
                                   {0.55f, 7000},  {0.575f, 11000}, {0.6f, 18000}};
// This ladder has five levels, the others seven. A stored level of 6 for this type would be capped
// to index 4, which gives 2.2.
const Level kSlowerRedLineLevels[] = {{1.3f, 2000}, {1.5f, 7000}, {1.7f, 10000}, {2.0f, 25000}, {2.2f, 30000}};

BallInventory*& sharedInstance() {
    static BallInventory* instance = nullptr;
    return instance;
}

}  // namespace

BallInventory* BallInventory::sharedInventory() {
    BallInventory*& instance = sharedInstance();
    if (!instance) {
        instance = new BallInventory();
        instance->init();
    }
    return instance;
}

void BallInventory::resetSharedInventoryForTesting() {
    // Deletes the items as well, so item pointers obtained earlier become invalid.
    delete sharedInstance();
    sharedInstance() = nullptr;
}

BallInventory::BallInventory() : ItemInventory<BallItem>(kNumberOfTypes) {}

bool BallInventory::init() {
    // Appends the rows in table order, and addItemForType() numbers them from the current ladder
    // length. Running init() twice on one inventory would therefore add every level again, as
    // levels 7 and up for a ladder of seven.
    auto fill = [this](int type, const std::string& description, const Level* levels, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            auto* item = new BallItem();
            item->setValue(levels[i].value);
            item->setPrice(levels[i].price);
            item->setDescription(description);
            addItemForType(item, type);
        }
    };
    // The order of these calls does not matter to lookups, since each ladder goes to the type with
    // its id: Ball Size is filled first but lands in type 1.
    fill(kBallSize, LocalizedString("Ball Size"), kBallSizeLevels, std::size(kBallSizeLevels));
    // Only this name goes through the translations.
    fill(kKickStrength, LocalizedString("Kick Strength"), kKickStrengthLevels, std::size(kKickStrengthLevels));
    fill(kBallBounce, LocalizedString("Ball Bounce"), kBallBounceLevels, std::size(kBallBounceLevels));
    fill(kSlowerRedLineDescent, LocalizedString("Slower Red Line Descent"), kSlowerRedLineLevels, std::size(kSlowerRedLineLevels));
    return true;
}
