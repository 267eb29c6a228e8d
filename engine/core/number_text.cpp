#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace engine {
namespace {

template <typename T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// Fewest significant digits that read back exactly, then the shorter of the plain and the
// scientific spelling of them (the plain one on a tie), as to_chars chooses.
template <typename T>
std::string printed(T value) {
    char scientific[48];
    for (int precision = 0; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
        if (readBack<T>(scientific) == value) {
            break;
        }
    }
    std::string text = scientific;
    std::string sign = text[0] == '-' ? "-" : "";
    std::string mantissa = text.substr(sign.size(), text.find('e') - sign.size());
    int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    std::string plain;
    if (exponent >= 0) {
        size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            // A whole number: of the texts that read back as the value, to_chars writes the one
            // nearest to it, which is its exact digits.
            char exact[400];
            std::snprintf(exact, sizeof exact, "%.0f", std::fabs(static_cast<double>(value)));
            plain = exact;
        } else {
            plain = digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    if (value == 0) {
        plain = "0";
    }
    return sign + (plain.size() <= text.size() - sign.size() ? plain : text.substr(sign.size()));
}
template <typename T>
std::string shortest(T value) {
#if defined(__cpp_lib_to_chars)
    char digits[48];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
#else
    return printed(value);
#endif
}

}  // namespace

std::string ShortestText(double value) {
    return shortest(value);
}

std::string ShortestText(float value) {
    return shortest(value);
}

std::string ShortestTextPrinted(double value) {
    return printed(value);
}

std::string ShortestTextPrinted(float value) {
    return printed(value);
}

}  // namespace engine
