#pragma once

// The shop upgrades as the play field reads them: the active value of a type
// when one is owned, else the field's own default.

namespace upgrades {

enum Type { kKickStrength = 0, kBallSize = 1, kBallBounce = 2, kSlowerRedLineDescent = 3 };

/// Kick strength factor with no upgrade owned.
constexpr float kDefaultKickFactor = 0.567f;
/// Ball bounce with no upgrade owned.
constexpr float kDefaultBounce = 0.32f;

/// Writes the active value of `type` and answers true when one is owned.
bool activeValue(int type, float* value);

/// k = 0.9 × the active Kick Strength (in double, stored as float), or 0.567.
float kickFactor();
/// b = the active Ball Bounce, or 0.32.
float bounce();

}  // namespace upgrades
