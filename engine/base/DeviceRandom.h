#pragma once

#include <cstdint>

namespace engine {

/// A 32-bit random number from the system's strong generator (arc4random),
/// as the split test draws its variant. Tests and the headless runner fix it
/// to a seeded sequence so a first start is reproducible.
uint32_t deviceRandom();

/// Replaces the system generator by a fixed sequence from `seed`;
/// `unfixDeviceRandom()` returns to the system generator.
void fixDeviceRandom(uint64_t seed);
void unfixDeviceRandom();

}  // namespace engine
