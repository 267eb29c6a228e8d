/*
 * Builds readable values from component state and keeps the process-wide list of readers that
 * produce them. The factories set a kind together with the one member that belongs to it, leaving
 * the rest at their defaults. Read walks the readers in order and joins what the matching ones
 * add.
 */
#include "engine/scene/field_readout.h"

#include <algorithm>
#include <utility>

namespace engine {

ReadoutValue ReadoutValue::Bool(bool value) {
    ReadoutValue v;
    v.kind = Kind::Bool;
    v.flag = value;
    return v;
}

ReadoutValue ReadoutValue::Int(int64_t value) {
    ReadoutValue v;
    v.kind = Kind::Int;
    v.integer = value;
    return v;
}

ReadoutValue ReadoutValue::Number(double value) {
    ReadoutValue v;
    v.kind = Kind::Number;
    v.number = value;
    return v;
}

ReadoutValue ReadoutValue::Text(std::string value) {
    ReadoutValue v;
    v.kind = Kind::Text;
    v.text = std::move(value);
    return v;
}

ReadoutValue ReadoutValue::List(std::vector<ReadoutValue> items) {
    ReadoutValue v;
    v.kind = Kind::List;
    v.items = std::move(items);
    return v;
}

// Components become plain numbers in x, y order: (1, 2) reads as the list 1, 2.
ReadoutValue ReadoutValue::Of(Vec2 v) {
    return List({Number(v.x), Number(v.y)});
}

ReadoutValue ReadoutValue::Of(Vec3 v) {
    return List({Number(v.x), Number(v.y), Number(v.z)});
}

ReadoutValue ReadoutValue::Of(Color c) {
    return List({Number(c.r), Number(c.g), Number(c.b), Number(c.a)});
}

namespace FieldReadout {
namespace {

struct Entry {
    std::type_index type;
    std::function<bool(const Component&)> applies;
    Reader read;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

}  // namespace

// One entry is kept per type. A repeat overwrites the old entry where it stands, so the order of
// fields shown does not change.
void RegisterReader(std::type_index type, std::function<bool(const Component&)> applies,
                    Reader read) {
    std::vector<Entry>& all = entries();
    auto known =
        std::find_if(all.begin(), all.end(), [&](const Entry& e) { return e.type == type; });
    Entry entry{type, std::move(applies), std::move(read)};
    if (known != all.end()) {
        *known = std::move(entry);
    } else {
        all.push_back(std::move(entry));
    }
}

std::vector<ReadoutField> Read(const Component& component) {
    ReadoutFields out;
    for (const Entry& entry : entries()) {
        // The test must come first, because readers made by Register downcast with an unchecked
        // static_cast. A derived component can pass several tests and then gets fields from each
        // reader.
        if (entry.applies(component)) {
            entry.read(component, out);
        }
    }
    return out.Take();
}

}  // namespace FieldReadout
}  // namespace engine
