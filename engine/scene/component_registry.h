// The component types that templates and scenes may name, with their field tables. Registered at
// start-up (engine types by the engine, game types by the game) and read while loading and copying.
// Unset fields keep their initialisers. Instantiate copies registered fields only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/scene/field_readout.h"
#include "engine/scene/fields.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::function<void(Component&, json::View, const ReadContext&)> read;
    std::function<void(const Component& src, Component& dst, const CopyContext&)> copy;
    // The value the component holds now, for people to read (the scene tree overlay); empty for a
    // kind that ReadoutOf does not know.
    std::function<ReadoutValue(const Component&)> show;
};

struct ComponentTypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const;
};

template <typename T>
class ComponentTypeBuilder;

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    // Registers (or registers again, replacing) T under T::StaticTypeName().
    template <typename T>
    ComponentTypeBuilder<T> Register();

    const ComponentTypeInfo* Find(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

private:
    ComponentTypeInfo& entry(std::string_view name);
    std::map<std::string, ComponentTypeInfo, std::less<>> types_;
};

template <typename T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentTypeInfo& info) : info_(info) {}

    // A field backed by a data member of T or of one of its bases.
    template <typename M, typename Owner>
    ComponentTypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the member must belong to T or a base");
        info_.fields.push_back(
            {std::move(name),
             [member](Component& c, json::View v, const ReadContext& ctx) {
                 FieldCodec<M>::Read(v, static_cast<T&>(c).*member, ctx);
             },
             [member](const Component& src, Component& dst, const CopyContext& ctx) {
                 FieldCodec<M>::Copy(static_cast<const T&>(src).*member,
                                     static_cast<T&>(dst).*member, ctx);
             },
             nullptr});
        if constexpr (ReadoutOf<M>::kKnown) {
            info_.fields.back().show = [member](const Component& c) {
                return ReadoutOf<M>::Get(static_cast<const T&>(c).*member);
            };
        }
        return *this;
    }

    // A text field naming an asset by resource path (see ReadResourcePath).
    template <typename Owner>
    ComponentTypeBuilder& ResourcePathField(std::string name, std::string Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the member must belong to T or a base");
        info_.fields.push_back({std::move(name),
                                [member](Component& c, json::View v, const ReadContext& ctx) {
                                    ReadResourcePath(v, static_cast<T&>(c).*member, ctx);
                                },
                                [member](const Component& src, Component& dst, const CopyContext&) {
                                    static_cast<T&>(dst).*member =
                                        static_cast<const T&>(src).*member;
                                },
                                [member](const Component& c) {
                                    return ReadoutValue::Text(static_cast<const T&>(c).*member);
                                }});
        return *this;
    }

    // Takes over every field registered for Base, which must be registered already.
    template <typename Base>
    ComponentTypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        const ComponentTypeInfo* base = ComponentRegistry::Get().Find(Base::StaticTypeName());
        if (base == nullptr) {
            throw EngineError("register " + std::string(Base::StaticTypeName()) + " before " +
                              std::string(T::StaticTypeName()));
        }
        for (const FieldInfo& f : base->fields) {
            info_.fields.push_back(f);
        }
        return *this;
    }

private:
    ComponentTypeInfo& info_;
};

template <typename T>
ComponentTypeBuilder<T> ComponentRegistry::Register() {
    ComponentTypeInfo& info = entry(T::StaticTypeName());
    info = ComponentTypeInfo{std::string(T::StaticTypeName()), nullptr, {}};
    if constexpr (!std::is_abstract_v<T>) {
        info.create = [] { return std::make_unique<T>(); };
    }
    return ComponentTypeBuilder<T>(info);
}

}  // namespace engine
