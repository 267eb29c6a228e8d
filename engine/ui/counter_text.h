// Counters on screen (diamonds, rewards, prices, levels): one formatter, so that every counter
// fits its box at any value a stored number can hold. Values below 10,000 are written in full;
// larger ones are shortened to at most three significant digits with K, M or B ("12.3K",
// "456K", "4.5M", "2.1B"). Digits are cut, never rounded up, so a counter never shows more than
// there is. Pure functions.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

std::string CounterText(int64_t value);
inline std::string CounterText(int32_t value) {
    return CounterText(static_cast<int64_t>(value));
}
// For a counter with a fractional part (damage gathered): whole counters as above, small values
// keep their shortest decimal text ("37.8").
std::string CounterText(float value);

}  // namespace engine
