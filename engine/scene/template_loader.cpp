/*
 * Builds detached object trees from parsed JSON: the read functions go down through objects,
 * transforms and components, and references are resolved afterwards. A ReadContext travels along
 * with the place in the file for error messages and the list of fixups, because a reference may
 * name an object that has not been read yet. Unknown keys are errors. The caller gets prototypes;
 * nothing here enters the world.
 */
#include "engine/scene/template_loader.h"

#include "engine/core/error.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace engine {
namespace {

// Fail is relied on not to return, here and below: readComponent, for one, dereferences `info`
// right after its null check.
void requireObject(json::View v, const ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected an object, found ") + KindName(v.GetKind()));
    }
}

void readTransform(json::View v, Transform& t, const ReadContext& ctx) {
    requireObject(v, ctx);
    // Keys left out keep the value the transform already has, that of a newly created object.
    v.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        if (key == "position") {
            Vec3 p;
            FieldCodec<Vec3>::Read(value, p, at);
            t.SetLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            FieldCodec<Quat>::Read(value, q, at);
            t.SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s;
            FieldCodec<Vec3>::Read(value, s, at);
            t.SetLocalScale(s);
        } else {
            at.Fail("unknown transform key (position, rotation, scale)");
        }
    });
}

void readComponent(json::View v, Object& object, const ReadContext& ctx) {
    requireObject(v, ctx);
    // Looked up ahead of the loop because "type" may stand anywhere among the members, and the
    // other keys cannot be read until the type is known.
    std::optional<json::View> typeName = v.Find("type");
    if (!typeName || !typeName->IsString()) {
        ctx.Fail("a component needs \"type\": the name of a component type");
    }
    std::string type = typeName->AsString();
    const ComponentTypeInfo* info = ComponentRegistry::Get().Find(type);
    if (info == nullptr) {
        ctx.At("type").Fail("unknown component type \"" + json::Excerpt(type) + "\"");
    }
    if (!info->create) {
        ctx.At("type").Fail("component type \"" + type + "\" is abstract");
    }
    Component& component = object.Attach(info->create());
    v.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        if (key == "type") {
            return;
        }
        // Tested before the registered fields, so a field registered as "enabled" would not be
        // reached. The flag belongs to Behaviour, hence the check before the cast.
        if (key == "enabled") {
            if (!component.IsBehaviour()) {
                at.Fail("only behaviours can be disabled");
            }
            bool enabled = true;
            FieldCodec<bool>::Read(value, enabled, at);
            static_cast<Behaviour&>(component).SetEnabled(enabled);
            return;
        }
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) {
            at.Fail("unknown field \"" + json::Excerpt(key) + "\" of " + type);
        }
        // A reference field can only note its path at this point; `resolve` assigns the target
        // once the whole tree exists.
        field->read(component, value, at);
    });
}

// Building, copying, destroying and walking a tree each recurse once per level of children; our
// deepest template has 5.
constexpr int kMaxObjectDepth = 100;

// `depth` is 1 for a template's root or a scene's top-level object.
void readObject(json::View v, Object& object, const ReadContext& ctx, int depth) {
    requireObject(v, ctx);
    // The root counts as 1, so level 100 is accepted and level 101 fails before its members are
    // walked. Without the bound a deeply nested file could exhaust the stack.
    if (depth > kMaxObjectDepth) {
        ctx.Fail(Str("objects nested deeper than ", kMaxObjectDepth, " levels of children"));
    }
    v.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        if (key == "name") {
            std::string name;
            FieldCodec<std::string>::Read(value, name, at);
            object.SetName(std::move(name));
        } else if (key == "active") {
            bool active = true;
            FieldCodec<bool>::Read(value, active, at);
            object.SetActive(active);
        } else if (key == "layer") {
            if (value.IsInteger()) {
                int64_t layer = value.AsInteger();
                // Checked as 64 bits, before the cast: 4294967296 would typically narrow to 0 and
                // pass as a layer.
                if (layer < 0 || layer >= Layers::kCount) {
                    at.Fail("layer " + std::to_string(layer) + " is out of range 0..31");
                }
                object.SetLayer(static_cast<int>(layer));
            } else {
                std::string name;
                FieldCodec<std::string>::Read(value, name, at);
                int layer = Layers::NameToLayer(name);
                if (layer < 0) {
                    at.Fail("unknown layer \"" + json::Excerpt(name) + "\"");
                }
                object.SetLayer(layer);
            }
        } else if (key == "transform") {
            readTransform(value, object.GetTransform(), at);
        } else if (key == "components") {
            if (!value.IsArray()) {
                at.Fail("expected a list of components");
            }
            for (size_t i = 0; i < value.Size(); ++i) {
                readComponent(value[i], object, at.At(i));
            }
        } else if (key == "children") {
            if (!value.IsArray()) {
                at.Fail("expected a list of objects");
            }
            for (size_t i = 0; i < value.Size(); ++i) {
                // "GameObject" is the name the child keeps when it has no "name" key; otherwise
                // the recursive call replaces it.
                readObject(value[i], object.CreatePrototypeChild("GameObject"), at.At(i),
                           depth + 1);
            }
        } else {
            at.Fail("unknown object key \"" + json::Excerpt(key) +
                    "\" (name, active, layer, transform, components, children)");
        }
    });
}

// A template path starts below the root, and an empty one means the root itself. A scene path
// starts with the name of a top-level object: "Level/Door/Handle" has its slash at 5 and splits
// into "Level" and "Door/Handle", the latter searched from Level's transform. Without a slash the
// top-level object is the target. When several share a name the first is taken, and the others are
// not tried even if the rest of the path is not found there.
Object* resolvePath(const std::vector<Object*>& tops, bool fromTemplateRoot,
                    const std::string& path) {
    if (fromTemplateRoot) {
        return path.empty() ? tops[0] : tops[0]->GetTransform().Find(path);
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Object* top : tops) {
        if (top->Name() == first) {
            return slash == std::string::npos ? top
                                              : top->GetTransform().Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// Runs once every object has been read, when all names are final: a "name" key may come after
// "children" in the file. The first reference without a target throws, which abandons the whole
// build.
void resolve(std::vector<ReferenceFixup>& fixups, const std::vector<Object*>& tops,
             bool fromTemplateRoot) {
    for (ReferenceFixup& fixup : fixups) {
        Object* target = resolvePath(tops, fromTemplateRoot, fixup.path);
        if (target == nullptr) {
            throw ContentError(
                fixup.file, fixup.jsonPath,
                "reference \"@" + json::Excerpt(fixup.path) + "\" names no object in this file");
        }
        fixup.assign(target);
    }
}

}  // namespace

std::unique_ptr<Object> BuildTemplate(json::View root, const std::string& file) {
    std::vector<ReferenceFixup> fixups;
    ReadContext ctx{file, "", fixups};
    auto object = Object::CreatePrototype("GameObject");
    // If this or the resolving throws, `object` still owns the half-built tree and frees it.
    readObject(root, *object, ctx, 1);
    resolve(fixups, {object.get()}, true);
    return object;
}

std::vector<std::unique_ptr<Object>> BuildScene(json::View root, const std::string& file) {
    std::vector<ReferenceFixup> fixups;
    ReadContext ctx{file, "", fixups};
    requireObject(root, ctx);
    std::vector<std::unique_ptr<Object>> objects;
    root.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        // LoadNow makes the name it was asked for the active one, so this key is accepted and
        // ignored.
        if (key == "name") {
            return;
        }
        if (key != "objects") {
            at.Fail("unknown scene key \"" + json::Excerpt(key) + "\" (name, objects)");
        }
        if (!value.IsArray()) {
            at.Fail("expected a list of objects");
        }
        for (size_t i = 0; i < value.Size(); ++i) {
            auto object = Object::CreatePrototype("GameObject");
            readObject(value[i], *object, at.At(i), 1);
            objects.push_back(std::move(object));
        }
    });
    // Plain pointers to trees that `objects` goes on owning. A scene without an "objects" key
    // gives an empty list and has no references to resolve.
    std::vector<Object*> tops;
    for (const auto& o : objects) {
        tops.push_back(o.get());
    }
    resolve(fixups, tops, false);
    return objects;
}

}  // namespace engine
