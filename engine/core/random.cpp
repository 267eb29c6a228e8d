/*
 * Draws its numbers from one shared generator, created with a fixed seed on first use.
 */
#include "engine/core/random.h"

#include <random>

namespace engine::Random {
namespace {
constexpr uint64_t kDefaultSeed = 20261223;
std::mt19937_64& generator() {
    static std::mt19937_64 g(kDefaultSeed);
    return g;
}
}  // namespace

void Seed(uint64_t seed) {
    generator().seed(seed);
}

int Range(int lo, int hi) {
    // A range of at most one value leaves the generator's sequence where it was.
    if (hi <= lo) {
        return lo;
    }
    return std::uniform_int_distribution<int>(lo, hi)(generator());
}

float Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator());
}

void Reset() {
    Seed(kDefaultSeed);
}

}  // namespace engine::Random
