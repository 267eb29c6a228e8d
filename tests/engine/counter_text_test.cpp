// Counters: written in full below 10,000, shortened to three significant digits with K, M, B
// above, cut and never rounded up, up to the largest stored number and beyond.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/ui/counter_text.h"

namespace {

TEST(CounterText, WholeCountersFromZeroToTheLargestStoredNumber) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {9999, "9999"},
        {10000, "10K"},
        {12345, "12.3K"},
        {12999, "12.9K"},  // cut, not rounded to 13K
        {99999, "99.9K"},
        {100000, "100K"},
        {456789, "456K"},
        {999999, "999K"},  // never "1000K"
        {1000000, "1M"},
        {4500000, "4.5M"},
        {45678901, "45.6M"},
        {999999999, "999M"},
        {INT_MAX, "2.1B"},
        {-12345, "-12.3K"},
        {-5, "-5"},
        {INT_MIN, "-2.1B"},
        {INT64_MAX, "9223372T"},
        {INT64_MIN, "-9223372T"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::CounterText(c.value), c.text) << c.value;
    }
    EXPECT_EQ(engine::CounterText(int32_t{INT_MAX}), "2.1B");
}

TEST(CounterText, FractionalCountersKeepSmallDecimalsAndShortenLargeSums) {
    EXPECT_EQ(engine::CounterText(37.8f), "37.8");
    EXPECT_EQ(engine::CounterText(300.0f), "300");
    EXPECT_EQ(engine::CounterText(1234567.5f), "1.2M");
    EXPECT_EQ(engine::CounterText(static_cast<float>(INT_MAX)), "2.1B");
    EXPECT_EQ(engine::CounterText(1e30f), "9200000T");  // beyond any count: the largest said
    EXPECT_EQ(engine::CounterText(std::numeric_limits<float>::quiet_NaN()), "0");
}

}  // namespace
