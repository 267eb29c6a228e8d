/*
 * Holds component type records in one process-wide map, filled through Register's builder and
 * looked up by name.
 */
#include "engine/scene/component_registry.h"

namespace engine {

const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) {
            return &f;
        }
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

// Creates an empty record for a new name. Map nodes do not move, so the reference a builder holds
// survives later registrations.
ComponentTypeInfo& ComponentRegistry::entry(std::string_view name) {
    auto it = types_.find(name);
    if (it == types_.end()) {
        it = types_.emplace(std::string(name), ComponentTypeInfo{}).first;
    }
    return it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = types_.find(typeName);
    return it == types_.end() ? nullptr : &it->second;
}

// The map is ordered, so names come out sorted.
std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : types_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
