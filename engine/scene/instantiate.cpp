/*
 * Copies an object tree in two passes into a detached prototype. The first pass builds objects,
 * transforms and components and records which copy stands for which original; the second copies
 * the registered fields with that record at hand. The public functions share this and differ in
 * who owns the result. Instantiate alone hands its copy to the World, as its last step, so nothing
 * starts on a half-filled tree.
 */
#include "engine/scene/instantiate.h"

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"

namespace engine {
namespace {

// The pointers are borrowed from the two trees and are used only while one copyTree runs; `info`
// spares the second pass another registry lookup.
struct ComponentPair {
    const Component* source;
    Component* copy;
    const ComponentTypeInfo* info;
};

void copyShape(const Object& source, Object& copy, CopyContext& map,
               std::vector<ComponentPair>& pairs) {
    copy.SetActive(source.ActiveSelf());
    copy.SetLayer(source.Layer());
    const Transform& from = source.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    map.map[&source] = &copy;
    for (const auto& component : source.Components()) {
        const ComponentTypeInfo* info = ComponentRegistry::Get().Find(component->TypeName());
        // A type may be registered with an empty `create`, so both cases are tested before the
        // call.
        if (info == nullptr || !info->create) {
            throw EngineError("cannot copy \"" + source.Name() + "\": component type " +
                              std::string(component->TypeName()) + " is not registered");
        }
        Component& made = copy.Attach(info->create());
        // The enabled flag is carried over apart from the registered fields. The cast of `made`
        // relies on `info` creating the source's own type.
        if (component->IsBehaviour()) {
            static_cast<Behaviour&>(made).SetEnabled(
                static_cast<const Behaviour&>(*component).IsEnabled());
        }
        map.map[component.get()] = &made;
        pairs.push_back({component.get(), &made, info});
    }
    for (Object* child : from.Children()) {
        copyShape(*child, copy.CreatePrototypeChild(child->Name()), map, pairs);
    }
}

// Copies `original`'s subtree into `copy`, a fresh prototype. Fields are copied only once every
// object and component of the copy exists, so that internal references can be re-pointed.
void copyTree(const Object& original, Object& copy) {
    CopyContext map;
    std::vector<ComponentPair> pairs;
    copyShape(original, copy, map, pairs);
    for (const ComponentPair& pair : pairs) {
        for (const FieldInfo& field : pair.info->fields) {
            field.copy(*pair.source, *pair.copy, map);
        }
    }
}

}  // namespace

std::unique_ptr<Object> CopyPrototype(const Object& original) {
    auto copy = Object::CreatePrototype(original.Name());
    copyTree(original, *copy);
    return copy;
}

Object& CopyPrototypeUnder(const Object& original, Object& parent) {
    Object& copy = parent.CreatePrototypeChild(original.Name());
    copyTree(original, copy);
    return copy;
}

Object& Instantiate(const Object& original, Object* parent, Placement placement) {
    auto copy = Object::CreatePrototype(original.Name() + "(Clone)");
    copyTree(original, *copy);
    bool useWorld = parent == nullptr || placement == Placement::KeepWorld;
    // The copy has no parent yet, so its local values are its world values. For an original at
    // local x 2 under an unrotated, unscaled parent at x 10, copyTree left 2 and this puts 12. A
    // parentless original needs no change.
    if (useWorld && original.Parent() != nullptr) {
        const Transform& from = original.GetTransform();
        Transform& to = copy->GetTransform();
        to.SetLocalPosition(from.Position());
        to.SetLocalRotation(from.Rotation());
        to.SetLocalScale(from.LossyScale());
    }
    return World::Get().AdoptTree(std::move(copy), parent,
                                  useWorld ? Placement::KeepWorld : Placement::KeepLocal);
}

}  // namespace engine
