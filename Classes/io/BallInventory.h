#pragma once

#include "Classes/io/BallItem.h"
#include "Classes/io/ItemInventory.h"

/// The shop's four ball upgrades with their fixed ladders, and the player's
/// purchases ("ownedItems.proto"). A process-wide singleton. Main thread.
class BallInventory : public ItemInventory<BallItem> {
public:
    enum UpgradeType { kKickStrength = 0, kBallSize = 1, kBallBounce = 2, kSlowerRedLineDescent = 3 };
    static constexpr int kNumberOfTypes = 4;

    /// The one inventory; the first call loads the purchases and builds the
    /// catalogue.
    static BallInventory* sharedInventory();

    BallInventory();

    /// Fills the catalogue (Ball Size, Kick Strength, Ball Bounce, Slower Red
    /// Line Descent, in that order).
    virtual bool init();

    /// Test hook: forgets the shared inventory so the next use loads the
    /// purchases again. Never called by the game.
    static void resetSharedInventoryForTesting();
};
