/*
 * Builds a JSON value as a tree and renders it as text. Scalars hold finished JSON text from the
 * moment they are made, so number formatting and string quoting happen in the factories. Arrays
 * and objects hold their children in items_ and are filled through Add, which returns the same
 * object so calls can be chained. Compact and Pretty then walk the tree without changing it.
 */
#include "app/script/json_out.h"

#include <cmath>
#include <cstdio>

#include "engine/json/json.h"

namespace app {

JsonOut JsonOut::Null() {
    return JsonOut(Kind::Scalar, "null");
}

JsonOut JsonOut::Bool(bool value) {
    return JsonOut(Kind::Scalar, value ? "true" : "false");
}

JsonOut JsonOut::Int(int64_t value) {
    return JsonOut(Kind::Scalar, std::to_string(value));
}

JsonOut JsonOut::Fixed(double value) {
    if (!std::isfinite(value)) {
        return Null();
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    // For 100 the text is "100.0000", trimmed to "100." and then to "100": the decimal point stops
    // the trim before the zeros of the whole part. A tiny negative such as -0.00001 ends as "-0",
    // hence the last test.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    if (text == "-0") {
        text = "0";
    }
    return JsonOut(Kind::Scalar, text);
}

JsonOut JsonOut::Fixed(engine::Vec3 value) {
    return Array().Add(Fixed(value.x)).Add(Fixed(value.y)).Add(Fixed(value.z));
}

JsonOut JsonOut::ExactFloat(float value) {
    if (!std::isfinite(value)) {
        return Null();
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return JsonOut(Kind::Scalar, buffer);
}

JsonOut JsonOut::ExactDouble(double value) {
    if (!std::isfinite(value)) {
        return Null();
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return JsonOut(Kind::Scalar, buffer);
}

JsonOut JsonOut::Text(std::string_view value) {
    return JsonOut(Kind::Scalar, engine::json::Quote(value));
}

JsonOut JsonOut::Array() {
    return JsonOut(Kind::Array);
}

JsonOut JsonOut::Object() {
    return JsonOut(Kind::Object);
}

JsonOut& JsonOut::Add(JsonOut value) {
    items_.emplace_back(std::string(), std::move(value));
    return *this;
}

JsonOut& JsonOut::Add(std::string key, JsonOut value) {
    items_.emplace_back(std::move(key), std::move(value));
    return *this;
}

std::string JsonOut::Compact() const {
    std::string out;
    writeInline(out, ",", ":");
    return out;
}

std::string JsonOut::Pretty() const {
    std::string out;
    writePretty(out, 0);
    return out;
}

// `depth` is the number of nested containers still allowed. From 3, an object holding a list of
// lists of scalars passes, because scalars return before the depth is tested; one more container
// inside would arrive at 0 and fail.
bool JsonOut::isFlat(int depth) const {
    if (kind_ == Kind::Scalar) {
        return true;
    }
    if (depth == 0) {
        return false;
    }
    for (const auto& [key, value] : items_) {
        // A list of records reads best one record a line.
        if ((kind_ == Kind::Array && value.kind_ == Kind::Object) || !value.isFlat(depth - 1)) {
            return false;
        }
    }
    return true;
}

void JsonOut::writeInline(std::string& out, std::string_view itemSeparator,
                          std::string_view keySeparator) const {
    if (kind_ == Kind::Scalar) {
        out += scalar_;
        return;
    }
    out += kind_ == Kind::Array ? '[' : '{';
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) {
            out += itemSeparator;
        }
        if (kind_ == Kind::Object) {
            // Keys are stored raw by Add and quoted only here and in writePretty, so a caller must
            // not quote them first.
            out += engine::json::Quote(items_[i].first);
            out += keySeparator;
        }
        items_[i].second.writeInline(out, itemSeparator, keySeparator);
    }
    out += kind_ == Kind::Array ? ']' : '}';
}

void JsonOut::writePretty(std::string& out, int indent) const {
    // Scalars have no items either, so they leave here too, and the code below deals only with
    // containers too deep or too record-like for one line.
    if (items_.empty() || isFlat(3)) {
        writeInline(out, ", ", ": ");
        return;
    }
    const std::string inner(static_cast<size_t>(indent + 2), ' ');
    out += kind_ == Kind::Array ? "[\n" : "{\n";
    for (size_t i = 0; i < items_.size(); ++i) {
        out += inner;
        if (kind_ == Kind::Object) {
            out += engine::json::Quote(items_[i].first);
            out += ": ";
        }
        items_[i].second.writePretty(out, indent + 2);
        // The last item gets no comma, since JSON allows none before a closing bracket.
        out += i + 1 < items_.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ');
    out += kind_ == Kind::Array ? ']' : '}';
}

}  // namespace app
