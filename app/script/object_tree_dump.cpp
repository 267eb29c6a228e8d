/*
 * Describes an object and its descendants as JSON by recursion. DumpObjectTree writes the object's
 * own state and its components, then either descends into the children or ends with their number.
 * Component values pass through json, which maps each readout kind to the matching JsonOut
 * factory, so their text form is decided there.
 */
#include "app/script/object_tree_dump.h"

#include "engine/core/object.h"
#include "engine/scene/field_readout.h"

namespace app {
namespace {

JsonOut json(const engine::ReadoutValue& value) {
    using Kind = engine::ReadoutValue::Kind;
    switch (value.kind) {
        case Kind::Null:
            return JsonOut::Null();
        case Kind::Bool:
            return JsonOut::Bool(value.flag);
        case Kind::Int:
            return JsonOut::Int(value.integer);
        case Kind::Number:
            // Numbers are rounded to four decimals, so differences smaller than that do not show
            // in a dump.
            return JsonOut::Fixed(value.number);
        case Kind::Text:
            return JsonOut::Text(value.text);
        case Kind::List: {
            JsonOut list = JsonOut::Array();
            for (const engine::ReadoutValue& item : value.items) {
                list.Add(json(item));
            }
            return list;
        }
    }
    // Each case above returns, so only a kind without a case gets here, and it is written as null.
    return JsonOut::Null();
}

// The live fields registered for the component's types; the rest are listed by type alone.
void addFields(JsonOut& out, const engine::Component& component) {
    for (const engine::ReadoutField& field : engine::FieldReadout::Read(component)) {
        // Fields join "type" in the same JSON object, in the order the readout gives them.
        out.Add(field.name, json(field.value));
    }
}

}  // namespace

JsonOut DumpObjectTree(const engine::Object& object, int depth) {
    const engine::Transform& t = object.GetTransform();
    JsonOut out = JsonOut::Object();
    out.Add("name", JsonOut::Text(object.Name()))
        .Add("active", JsonOut::Bool(object.ActiveSelf()))
        .Add("activeInHierarchy", JsonOut::Bool(object.ActiveInHierarchy()))
        .Add("position", JsonOut::Fixed(t.Position()))
        .Add("localPosition", JsonOut::Fixed(t.LocalPosition()))
        .Add("localEulerAngles", JsonOut::Fixed(t.LocalEulerAngles()))
        .Add("localScale", JsonOut::Fixed(t.LocalScale()));
    JsonOut components = JsonOut::Array();
    for (const engine::Component* component : object.GetComponents<engine::Component>()) {
        JsonOut entry = JsonOut::Object();
        entry.Add("type", JsonOut::Text(component->TypeName()));
        addFields(entry, *component);
        components.Add(std::move(entry));
    }
    out.Add("components", std::move(components));
    // With depth 1 the object lists its children, and each child ends here with "childCount". A
    // negative depth moves away from 0 and never stops here, so recursion ends at objects without
    // children, which get an empty "children" list.
    if (depth == 0) {
        return out.Add("childCount", JsonOut::Int(t.ChildCount()));
    }
    JsonOut children = JsonOut::Array();
    for (int i = 0; i < t.ChildCount(); ++i) {
        children.Add(DumpObjectTree(*t.Child(i), depth - 1));
    }
    return out.Add("children", std::move(children));
}

}  // namespace app
