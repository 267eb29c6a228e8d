// Numbers as the shortest decimal text that reads back as the same value ("50", "59.99998",
// "1e+20"), in the form std::to_chars gives: plain or scientific, whichever is shorter. Standard
// libraries without floating-point to_chars (emscripten's) get the same text. Pure functions.
#pragma once

#include <string>

namespace engine {

// Finite values only; callers write NaN and infinities in their own way.
std::string ShortestText(double value);
std::string ShortestText(float value);

// The same text worked out through printf and a read back, which every standard library has;
// ShortestText uses it where to_chars cannot write floating-point numbers.
std::string ShortestTextPrinted(double value);
std::string ShortestTextPrinted(float value);

}  // namespace engine
