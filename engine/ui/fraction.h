// A float that stays within 0..1 however it is set: fill amounts and other shares of a whole.
// Converts to and from float, so it reads and writes like one. Plain value.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Fraction {
public:
    constexpr Fraction(float value = 0) : value_(clamp(value)) {}  // NOLINT: implicit on purpose
    constexpr operator float() const { return value_; }            // NOLINT: implicit on purpose

private:
    // NaN becomes 0, so that a broken computation shows an empty bar rather than a full one.
    static constexpr float clamp(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
    float value_;
};

}  // namespace engine
