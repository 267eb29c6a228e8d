// Reads the fields of one script step (or of a condition inside one) and remembers which it
// read, so that the rest can be refused: a typo fails instead of doing nothing. Every failure is a
// ScriptError naming the step's number and kind. Used while a script is parsed, on the caller's
// thread; it holds a view into the parsed document, which must outlive it.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/enum_text.h"
#include "app/script/script.h"
#include "engine/json/json.h"

namespace app {

// A bound as messages give it: 0.001, 100.
inline std::string FormatBound(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Reads the fields of one step and remembers which it read, so that the rest can be refused.
class StepReader {
public:
    StepReader(engine::json::View step, int number) : step_(step), number_(number) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw ScriptError(number_, "step " + std::to_string(number_) +
                                       (kind_.empty() ? "" : " (" + kind_ + ")") + ": " + problem);
    }
    void SetKind(std::string_view kind) { kind_ = engine::json::Excerpt(kind); }

    bool Has(std::string_view key) const { return step_.Find(key).has_value(); }
    engine::json::View Require(std::string_view key) {
        std::optional<engine::json::View> value = step_.Find(key);
        if (!value) {
            Fail("needs \"" + std::string(key) + "\"");
        }
        read_.insert(std::string(key));
        return *value;
    }
    std::optional<engine::json::View> Optional(std::string_view key) {
        std::optional<engine::json::View> value = step_.Find(key);
        if (value) {
            read_.insert(std::string(key));
        }
        return value;
    }

    int WholeNumber(std::string_view key, int atLeast) {
        engine::json::View value = Require(key);
        if (!value.IsInteger() || value.AsInteger() < atLeast ||
            value.AsInteger() > std::numeric_limits<int>::max()) {
            Fail("\"" + std::string(key) + "\" must be a whole number of at least " +
                 std::to_string(atLeast));
        }
        return static_cast<int>(value.AsInteger());
    }
    // A finite number from `least` (or above it, when `least` itself is refused).
    double Number(engine::json::View value, std::string_view key, double least, bool leastAllowed) {
        const double number = value.IsNumber() ? value.AsDouble() : std::nan("");
        if (!std::isfinite(number) || number < least || (!leastAllowed && number == least)) {
            Fail("\"" + std::string(key) + "\" must be a number " +
                 (leastAllowed ? "of at least " : "above ") + FormatBound(least));
        }
        return number;
    }
    double Number(std::string_view key, double least, bool leastAllowed) {
        return Number(Require(key), key, least, leastAllowed);
    }
    // A finite number from `least` to `most`, both allowed.
    double NumberWithin(engine::json::View value, std::string_view key, double least, double most) {
        const double number = value.IsNumber() ? value.AsDouble() : std::nan("");
        if (!(number >= least && number <= most)) {
            Fail("\"" + std::string(key) + "\" must be a number from " + FormatBound(least) +
                 " to " + FormatBound(most));
        }
        return number;
    }
    std::optional<double> OptionalFrameTime() {
        std::optional<engine::json::View> value = Optional("frameTime");
        if (!value) {
            return std::nullopt;
        }
        return NumberWithin(*value, "frameTime", kMinFrameTime, kMaxFrameTime);
    }
    std::string Text(engine::json::View value, std::string_view key) {
        if (!value.IsString()) {
            Fail("\"" + std::string(key) + "\" must be a text");
        }
        return value.AsString();
    }
    std::string Text(std::string_view key) { return Text(Require(key), key); }
    // One of `choices`; the message lists them.
    std::string Choice(engine::json::View value, std::string_view key,
                       std::initializer_list<std::string_view> choices) {
        std::string text = value.IsString() ? value.AsString() : std::string();
        std::string list;
        for (std::string_view choice : choices) {
            if (choice == text) {
                return text;
            }
            list += (list.empty() ? "\"" : " | \"") + std::string(choice) + "\"";
        }
        Fail("\"" + std::string(key) + "\" must be " + list);
    }
    template <typename E>
    E Enum(engine::json::View value, std::string_view key) {
        std::optional<E> parsed =
            value.IsString() ? EnumFromText<E>(value.AsString()) : std::nullopt;
        if (!parsed) {
            Fail("\"" + std::string(key) + "\" must be " + EnumChoices<E>());
        }
        return *parsed;
    }
    std::vector<float> Floats(engine::json::View value, std::string_view key, size_t count) {
        std::vector<float> out;
        if (value.IsArray() && value.Size() == count) {
            // A number beyond what a float holds would turn into infinity on the way in.
            for (size_t i = 0; i < count && value[i].IsNumber() &&
                               std::abs(value[i].AsDouble()) <= std::numeric_limits<float>::max();
                 ++i) {
                out.push_back(static_cast<float>(value[i].AsDouble()));
            }
        }
        if (out.size() != count) {
            Fail("\"" + std::string(key) + "\" must be a list of " + std::to_string(count) +
                 " numbers");
        }
        return out;
    }
    engine::Vec3 Point(engine::json::View value, std::string_view key) {
        std::vector<float> p = Floats(value, key, 3);
        return {p[0], p[1], p[2]};
    }

    void RefuseUnread() const {
        step_.ForEachMember([&](std::string_view key, engine::json::View) {
            if (read_.count(std::string(key)) == 0) {
                Fail("unknown field \"" + engine::json::Excerpt(key) + "\"");
            }
        });
    }

private:
    engine::json::View step_;
    int number_;
    std::string kind_;
    std::set<std::string> read_;
};

}  // namespace app
