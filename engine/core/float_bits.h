// The bits of a float, for telling apart values that compare equal (0 and -0) or never do (NaN)
// when a result must be known to be exactly the one before. A memcpy rather than std::bit_cast,
// which the browser build's standard library lacks. No state.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

inline uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace engine
