// The live fields of components as people read them: what a component holds now (a text, a fill
// amount, a toggle's state, a unit's target), named and typed, the one list of them that the
// scene tree overlay and scripted snapshots of objects both show. Each component type registers
// a reader once at start-up (engine types by the engine, game types by the game); a component
// gets the fields of every registered type it is, in registration order. Also how a template
// field's value reads (ReadoutOf, for the field tables of component_registry.h). Reading changes
// nothing. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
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

// How a template field's value reads (ComponentTypeBuilder::Field gives each registered field
// whose type is known here a way to show it): numbers, flags, texts, vectors, rotations as
// angles, colours, enumerations by name, references by the name of their object, and lists of
// these. Other kinds (assets, curves, a module's own records) are not shown; a module may add
// one by specialising ReadoutOf.
template <typename T, typename Enable = void>
struct ReadoutOf {
    static constexpr bool kKnown = false;
};

template <typename T>
struct ReadoutOf<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static constexpr bool kKnown = true;
    static ReadoutValue Get(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            return ReadoutValue::Bool(value);
        } else if constexpr (std::is_integral_v<T>) {
            return ReadoutValue::Int(static_cast<int64_t>(value));
        } else {
            return ReadoutValue::Number(static_cast<double>(value));
        }
    }
};

template <typename E>
struct ReadoutOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kKnown = true;
    static ReadoutValue Get(E value) { return ReadoutValue::Enum(value); }
};

template <>
struct ReadoutOf<std::string> {
    static constexpr bool kKnown = true;
    static ReadoutValue Get(const std::string& value) { return ReadoutValue::Text(value); }
};

template <typename T>
struct ReadoutOf<T, std::enable_if_t<std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                     std::is_same_v<T, Color>>> {
    static constexpr bool kKnown = true;
    static ReadoutValue Get(const T& value) { return ReadoutValue::Of(value); }
};

template <>
struct ReadoutOf<Quat> {
    static constexpr bool kKnown = true;
    static ReadoutValue Get(const Quat& value) { return ReadoutValue::Of(value.EulerAngles()); }
};

// An object by its name, a component by its object's; none when unset or gone.
template <typename T>
struct ReadoutOf<Ref<T>> {
    static constexpr bool kKnown = true;
    static ReadoutValue Get(const Ref<T>& ref) {
        const T* target = ref.get();
        if (target == nullptr) {
            return ReadoutValue::Null();
        }
        if constexpr (std::is_same_v<T, Object>) {
            return ReadoutValue::Text(target->Name());
        } else {
            return ReadoutValue::Text(target->Owner().Name());
        }
    }
};

template <typename T>
struct ReadoutOf<std::vector<T>, std::enable_if_t<ReadoutOf<T>::kKnown>> {
    static constexpr bool kKnown = true;
    static ReadoutValue Get(const std::vector<T>& values) {
        std::vector<ReadoutValue> items;
        items.reserve(values.size());
        for (const T& value : values) {
            items.push_back(ReadoutOf<T>::Get(value));
        }
        return ReadoutValue::List(std::move(items));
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
