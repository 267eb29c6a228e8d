// The run's random numbers: one seeded generator, so that a run with the same seed and the same
// input plays the same (the app's --seed; tests reset it to the default seed). Main thread only.
#pragma once

#include <cstdint>

namespace engine::Random {

void Seed(uint64_t seed);
// A whole number from lo to hi, both included (lo when hi < lo).
int Range(int lo, int hi);
// A number in [0, 1).
float Value();
void Reset();

}  // namespace engine::Random
