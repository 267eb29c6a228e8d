// JSON text that comes out the same for the same values: members keep the order they were added
// in and every number has one fixed form, so snapshots and written scripts compare byte for byte.
// A plain value type built by the caller; no clock, no state beyond the value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace app {

class JsonOut {
public:
    static JsonOut Null();
    static JsonOut Bool(bool value);
    static JsonOut Int(int64_t value);
    // Four decimals with trailing zeros dropped ("1.5", "2", "0.0417"); "-0" becomes "0"; NaN and
    // infinities become null. For values read back by people and compared as text.
    static JsonOut Fixed(double value);
    // [x, y, z], each as Fixed.
    static JsonOut Fixed(engine::Vec3 value);
    // Nine significant digits: enough to read a float back exactly (pointer positions in a
    // written script must replay to the same pixel).
    static JsonOut ExactFloat(float value);
    // Seventeen significant digits: a double read back exactly.
    static JsonOut ExactDouble(double value);
    static JsonOut Text(std::string_view value);
    static JsonOut Array();
    static JsonOut Object();

    // Arrays: appends an element. Objects: appends a member (keys are not checked for repeats).
    JsonOut& Add(JsonOut value);
    JsonOut& Add(std::string key, JsonOut value);

    // Everything on one line, no spaces: one dump line.
    std::string Compact() const;
    // Two-space indentation. A record (an object of scalars and lists of them, like a unit or
    // a step) stays on one line, and so does a list of scalars or of such lists; a list of
    // records has one record a line, so files diff one record per line.
    std::string Pretty() const;

private:
    enum class Kind { Scalar, Array, Object };
    explicit JsonOut(Kind kind, std::string scalar = {})
        : kind_(kind), scalar_(std::move(scalar)) {}
    bool isFlat(int depth) const;
    // Everything on one line: "," and ":" for the compact form, ", " and ": " inside pretty text.
    void writeInline(std::string& out, std::string_view itemSeparator,
                     std::string_view keySeparator) const;
    void writePretty(std::string& out, int indent) const;

    Kind kind_;
    std::string scalar_;                                  // Scalar: its JSON text
    std::vector<std::pair<std::string, JsonOut>> items_;  // Array: keys unused
};

}  // namespace app
