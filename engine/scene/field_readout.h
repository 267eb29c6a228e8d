// The live fields of components as people read them: what a component holds now (a text, a fill
// amount, a toggle's state, a unit's target), named and typed, for the inspector overlay and for
// a script's inspect step, which both list what is registered here and nothing else. Each
// component type registers a reader once at start-up (engine types by the engine, game types by
// the game); a component gets the fields of every registered type it is, in registration order.
// Reading changes nothing. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/fields.h"

namespace engine {

// One value: a scalar, or a list of values (a vector, a colour, a rectangle as two corners).
struct ReadoutValue {
    enum class Kind { Null, Bool, Int, Number, Text, List };
    Kind kind = Kind::Null;
    bool flag = false;
    int64_t integer = 0;
    double number = 0;
    std::string text;
    std::vector<ReadoutValue> items;

    static ReadoutValue Null() { return {}; }
    static ReadoutValue Bool(bool value);
    static ReadoutValue Int(int64_t value);
    static ReadoutValue Number(double value);
    static ReadoutValue Text(std::string value);
    static ReadoutValue List(std::vector<ReadoutValue> items);
    static ReadoutValue Of(Vec2 v);
    static ReadoutValue Of(Vec3 v);
    static ReadoutValue Of(Color c);
    // An enumeration by the name its templates use ("Running"); its number past the names.
    template <typename E>
    static ReadoutValue Enum(E value) {
        constexpr auto& names = EnumNames<E>::names;
        const auto index = static_cast<size_t>(value);
        return Text(index < std::size(names) ? std::string(names[index]) : std::to_string(index));
    }
};

struct ReadoutField {
    std::string name;
    ReadoutValue value;
};

// What a reader fills in, in the order it adds.
class ReadoutFields {
public:
    ReadoutFields& Add(std::string name, ReadoutValue value) {
        fields_.push_back({std::move(name), std::move(value)});
        return *this;
    }
    std::vector<ReadoutField> Take() { return std::move(fields_); }

private:
    std::vector<ReadoutField> fields_;
};

namespace FieldReadout {

using Reader = std::function<void(const Component&, ReadoutFields&)>;

// The reader of T's fields, also used for every type derived from T. Registering T again
// replaces its reader in place.
template <typename T>
void Register(std::function<void(const T&, ReadoutFields&)> read) {
    RegisterReader(
        typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [read = std::move(read)](const Component& c, ReadoutFields& out) {
            read(static_cast<const T&>(c), out);
        });
}

void RegisterReader(std::type_index type, std::function<bool(const Component&)> applies,
                    Reader read);

// Every registered field of `component`, of all the registered types it is.
std::vector<ReadoutField> Read(const Component& component);

}  // namespace FieldReadout
}  // namespace engine
