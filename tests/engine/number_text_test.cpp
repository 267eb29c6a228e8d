/*
 * Checks that ShortestTextPrinted spells doubles and floats character for character as
 * std::to_chars does. The first test compares hand-picked edge values, the second 20000 random
 * ones, each as a double and again narrowed to float.
 */
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace engine {
namespace {

template <typename T>
std::string toChars(T value) {
    // Room to spare: the shortest form of a double takes at most 24 characters. The result is not
    // null-terminated, hence the string built from its end pointer.
    char digits[48];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

TEST(NumberText, PrintedSpellingMatchesToCharsOnTypicalValues) {
    for (double value : {0.0,         -0.0,
                         1.0,         -1.0,
                         0.5,         50.0,
                         120.0,       100000.0,
                         1e20,        1.5e-7,
                         0.0001,      0.001,
                         123456789.0, 1234567890123.0,
                         0.1,         1.0 / 3.0,
                         2.5e-300,    1.7e308,
                         4.9e-324,    9007199254740993.0}) {
        EXPECT_EQ(ShortestTextPrinted(value), toChars(value)) << value;
    }
    for (float value : {0.0f, 59.99998f, 0.1f, 3.4e38f, 1e-45f, 16777217.0f, 1e7f, 123.456f}) {
        EXPECT_EQ(ShortestTextPrinted(value), toChars(value)) << value;
    }
}

TEST(NumberText, PrintedSpellingMatchesToCharsAcrossMagnitudes) {
    // A fixed seed repeats the same values from run to run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes stay below about 1e31, so the narrowing below cannot overflow a float.
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(ShortestTextPrinted(value), toChars(value)) << value;
        float single = static_cast<float>(value);
        ASSERT_EQ(ShortestTextPrinted(single), toChars(single)) << single;
    }
}

}  // namespace
}  // namespace engine
