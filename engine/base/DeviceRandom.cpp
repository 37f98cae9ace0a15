/*
 * Gives 32-bit random numbers from arc4random or, once fixed, from a seeded repeatable sequence;
 * one mutex guards the flag and the sequence together.
 */
#include "engine/base/DeviceRandom.h"

#include <cstdlib>
#include <mutex>
#include <random>

namespace engine {

namespace {
std::mutex& randomMutex() {
    static std::mutex m;
    return m;
}
bool fixed = false;
std::mt19937_64& fixedSequence() {
    static std::mt19937_64 sequence;
    return sequence;
}
}  // namespace

uint32_t deviceRandom() {
    std::lock_guard<std::mutex> lock(randomMutex());
    if (fixed) return static_cast<uint32_t>(fixedSequence()() >> 32);
    return arc4random();
}

void fixDeviceRandom(uint64_t seed) {
    std::lock_guard<std::mutex> lock(randomMutex());
    // Seeding again restarts the sequence, so the same seed repeats the same numbers.
    fixedSequence().seed(seed);
    fixed = true;
}

void unfixDeviceRandom() {
    std::lock_guard<std::mutex> lock(randomMutex());
    fixed = false;
}

}  // namespace engine
