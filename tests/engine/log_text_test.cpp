// Str writes numbers as text streams write them: log lines, event logs and snapshots read the
// same as ever without the streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace {

// Gives the expected text for the number tests. Each call makes a fresh stream, so default
// formatting applies (six significant digits for floating point) and no flags carry over between
// values.
template <typename T>
std::string streamed(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

TEST(LogText, NumbersReadAsStreamsWriteThem) {
    // The values straddle the points where default formatting changes: 123456 fits six digits and
    // stays plain, while 1234567 becomes 1.23457e+06 and 1e-7 becomes 1e-07.
    const double doubles[] = {0,
                              -0.0,
                              0.1,
                              1.0 / 3,
                              37.8,
                              123456,
                              1234567,
                              1e-7,
                              -2.5e-300,
                              1e300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::nan("")};
    for (double value : doubles) {
        // Comparing texts rather than numbers lets NaN match itself and tells -0 from 0.
        EXPECT_EQ(engine::Str(value), streamed(value)) << value;
        const auto single = static_cast<float>(value);
        EXPECT_EQ(engine::Str(single), streamed(single)) << single;
    }
    // The magnitude 9223372036854775808 does not fit in int64_t, so a writer that simply negates
    // the value first would overflow.
    EXPECT_EQ(engine::Str(std::numeric_limits<int64_t>::min()),
              streamed(std::numeric_limits<int64_t>::min()));
    // Passing through a signed 64-bit type would turn this into -1.
    EXPECT_EQ(engine::Str(std::numeric_limits<uint64_t>::max()),
              streamed(std::numeric_limits<uint64_t>::max()));
    // A char must stay a character, not become its code 32, while a short is written as a number.
    EXPECT_EQ(engine::Str(-7, ' ', 0u, ' ', static_cast<short>(-3)), "-7 0 -3");
}

TEST(LogText, TextsCharactersAndFlagsJoinInOrder) {
    const std::string name = "Knight";
    const std::string_view view = "view";
    // Nothing is put between arguments, and flags are written as digits, so true followed by false
    // ends the text with "10".
    EXPECT_EQ(engine::Str("unit ", name, ' ', view, ' ', true, false), "unit Knight view 10");
    EXPECT_EQ(engine::Str(), "");
}

}  // namespace
