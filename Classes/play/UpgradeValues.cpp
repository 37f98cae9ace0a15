/*
 * Reads the active shop item of a type from the ball inventory and falls back to a fixed default
 * when there is none.
 */
#include "Classes/play/UpgradeValues.h"

#include "Classes/io/BallInventory.h"

namespace upgrades {

namespace {
constexpr double kKickStrengthScale = 0.9;
}

bool activeValue(int type, float* value) {
    BallItem* item = BallInventory::sharedInventory()->getActiveElementForType(type);
    // `*value` is left untouched in this case.
    if (!item) return false;
    *value = item->getValue();
    return true;
}

float kickFactor() {
    float v = 0.f;
    if (!activeValue(kKickStrength, &v)) return kDefaultKickFactor;
    // Only an owned upgrade is scaled: 0.7 gives 0.63.
    return static_cast<float>(kKickStrengthScale * v);
}

float bounce() {
    float v = 0.f;
    return activeValue(kBallBounce, &v) ? v : kDefaultBounce;
}

}  // namespace upgrades
