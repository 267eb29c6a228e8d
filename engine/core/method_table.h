// Methods a component type publishes by name, for calls that arrive as text: delayed calls
// ("toMain" after 0.2 s), messages from the host ("OnRewardVideoFinish", "2") and animation
// events ("OnAnimAttack"). Only published methods can be reached by name. A table may extend the
// table of a base type. Tables are built once (function-local statics) and read on the main thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Component;

// The argument of a call by name: none, a number or a text.
using MethodArg = std::variant<std::monostate, double, std::string>;

class MethodTable {
public:
    using Invoker = std::function<void(Component&, const MethodArg&)>;

    MethodTable() = default;
    explicit MethodTable(const MethodTable* base) : base_(base) {}

    // Publishes a member function with no argument, or one text, float, double or int argument.
    // A text argument is parsed where a number is wanted (an unparsable text gives 0).
    template <typename T>
    MethodTable& Add(std::string name, void (T::*method)()) {
        methods_[std::move(name)] = [method](Component& c, const MethodArg&) {
            (static_cast<T&>(c).*method)();
        };
        return *this;
    }
    template <typename T>
    MethodTable& Add(std::string name, void (T::*method)(std::string)) {
        methods_[std::move(name)] = [method](Component& c, const MethodArg& arg) {
            (static_cast<T&>(c).*method)(ArgAsText(arg));
        };
        return *this;
    }
    template <typename T>
    MethodTable& Add(std::string name, void (T::*method)(const std::string&)) {
        methods_[std::move(name)] = [method](Component& c, const MethodArg& arg) {
            (static_cast<T&>(c).*method)(ArgAsText(arg));
        };
        return *this;
    }
    template <typename T, typename Number,
              typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
    MethodTable& Add(std::string name, void (T::*method)(Number)) {
        methods_[std::move(name)] = [method](Component& c, const MethodArg& arg) {
            (static_cast<T&>(c).*method)(static_cast<Number>(ArgAsNumber(arg)));
        };
        return *this;
    }

    // The method of that name here or in a base table; null when none is published.
    const Invoker* Find(std::string_view name) const;

    static std::string ArgAsText(const MethodArg& arg);
    static double ArgAsNumber(const MethodArg& arg);

private:
    const MethodTable* base_ = nullptr;
    std::map<std::string, Invoker, std::less<>> methods_;
};

}  // namespace engine
