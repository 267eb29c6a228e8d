#include "engine/ui/counter_text.h"

#include <cmath>

#include "engine/core/number_text.h"

namespace engine {
namespace {
constexpr int64_t kShortenFrom = 10'000;

struct Unit {
    int64_t size;
    const char* suffix;
};
constexpr Unit kUnits[] = {
    {1'000'000'000'000, "T"}, {1'000'000'000, "B"}, {1'000'000, "M"}, {1'000, "K"}};
}  // namespace

std::string CounterText(int64_t value) {
    // The magnitude as unsigned, so that the lowest int64_t has one too.
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string sign = negative ? "-" : "";
    if (magnitude < static_cast<uint64_t>(kShortenFrom)) {
        return sign + std::to_string(magnitude);
    }
    for (const Unit& unit : kUnits) {
        const uint64_t size = static_cast<uint64_t>(unit.size);
        if (magnitude < size) {
            continue;
        }
        const uint64_t whole = magnitude / size;
        // One decimal while the whole part has one or two digits: 4.5M, 12.3K, 456K.
        if (whole < 100) {
            const uint64_t tenth = magnitude % size / (size / 10);
            std::string text = sign + std::to_string(whole);
            if (tenth != 0) {
                text += "." + std::to_string(tenth);
            }
            return text + unit.suffix;
        }
        if (whole < 1000 || &unit == &kUnits[0]) {
            return sign + std::to_string(whole) + unit.suffix;
        }
    }
    return sign + std::to_string(magnitude);
}

std::string CounterText(float value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    if (std::fabs(value) < static_cast<float>(kShortenFrom)) {
        return ShortestText(value);
    }
    // Beyond what int64_t holds the count is shown as the largest it can say.
    constexpr float kLargest = 9.2e18f;
    return CounterText(static_cast<int64_t>(std::fmax(-kLargest, std::fmin(value, kLargest))));
}

}  // namespace engine
