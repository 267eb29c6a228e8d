// How a component field is read from a template or scene and copied by Instantiate. FieldCodec<T>
// knows one C++ type: numbers, flags, texts, vectors, colours, enums (by name or value), lists,
// and references to objects or components inside the same template ("@Child/Path", resolved once
// the whole tree is built). Game types add codecs by specialising FieldCodec or EnumNames.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/json/json.h"

namespace engine {

// [SECTION] Contexts

// References read from a template wait here until the whole tree exists.
struct ReferenceFixup {
    std::string path;      // the text after '@'
    std::string file;      // for errors
    std::string jsonPath;  // for errors
    std::function<void(Object* target)> assign;
};

struct ReadContext {
    const std::string& file;
    std::string jsonPath;
    std::vector<ReferenceFixup>& fixups;

    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(file, jsonPath, what);
    }
    // A key no reader knows may be any length: the place quotes an excerpt of it.
    ReadContext At(std::string_view key) const {
        return {file, jsonPath + "/" + json::Excerpt(key), fixups};
    }
    ReadContext At(size_t index) const {
        return {file, jsonPath + "/" + std::to_string(index), fixups};
    }
};

// Maps every object and component of a copied tree to its copy.
struct CopyContext {
    std::unordered_map<const Handled*, Handled*> map;

    template <typename T>
    Ref<T> Remap(const Ref<T>& ref) const {
        T* target = ref.get();
        if (target == nullptr) {
            return ref;
        }
        auto it = map.find(static_cast<const Handled*>(target));
        return it == map.end() ? ref : Ref<T>(static_cast<T*>(it->second));
    }
};

const char* KindName(json::Kind kind);

// [SECTION] Codecs

template <typename T, typename Enable = void>
struct FieldCodec;

// Enumerations read by name or by value. Specialise with ENGINE_ENUM_NAMES (values 0, 1, 2, ...).
template <typename E>
struct EnumNames;

#define ENGINE_ENUM_NAMES(Enum, ...)                               \
    template <>                                                    \
    struct engine::EnumNames<Enum> {                               \
        static constexpr std::string_view names[] = {__VA_ARGS__}; \
    };

template <>
struct FieldCodec<bool> {
    static void Read(json::View v, bool& out, const ReadContext& ctx);
    static void Copy(const bool& src, bool& dst, const CopyContext&) { dst = src; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(json::View v, T& out, const ReadContext& ctx) {
        if (!v.IsInteger()) {
            ctx.Fail(std::string("expected an integer, found ") + KindName(v.GetKind()));
        }
        out = static_cast<T>(v.AsInteger());
    }
    static void Copy(const T& src, T& dst, const CopyContext&) { dst = src; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(json::View v, T& out, const ReadContext& ctx) {
        if (!v.IsNumber()) {
            ctx.Fail(std::string("expected a number, found ") + KindName(v.GetKind()));
        }
        // Beyond the type's range the number would arrive as infinity and spread through the
        // placement and physics.
        if (std::abs(v.AsDouble()) > std::numeric_limits<T>::max()) {
            ctx.Fail("a number too large: " + v.DumpExcerpt());
        }
        out = static_cast<T>(v.AsDouble());
    }
    static void Copy(const T& src, T& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(json::View v, std::string& out, const ReadContext& ctx);
    static void Copy(const std::string& src, std::string& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(json::View v, Vec2& out, const ReadContext& ctx);
    static void Copy(const Vec2& src, Vec2& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(json::View v, Vec3& out, const ReadContext& ctx);
    static void Copy(const Vec3& src, Vec3& dst, const CopyContext&) { dst = src; }
};

// A rotation: [x, y, z] Euler angles in degrees, or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
    static void Read(json::View v, Quat& out, const ReadContext& ctx);
    static void Copy(const Quat& src, Quat& dst, const CopyContext&) { dst = src; }
};

// A colour: [r, g, b] or [r, g, b, a] with components 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Read(json::View v, Color& out, const ReadContext& ctx);
    static void Copy(const Color& src, Color& dst, const CopyContext&) { dst = src; }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(json::View v, E& out, const ReadContext& ctx) {
        constexpr auto& names = EnumNames<E>::names;
        constexpr int64_t count = static_cast<int64_t>(std::size(names));
        if (v.IsInteger()) {
            int64_t value = v.AsInteger();
            if (value < 0 || value >= count) {
                ctx.Fail("enum value " + std::to_string(value) + " is out of range");
            }
            out = static_cast<E>(value);
            return;
        }
        if (v.IsString()) {
            std::string text = v.AsString();
            for (int64_t i = 0; i < count; ++i) {
                if (names[i] == text) {
                    out = static_cast<E>(i);
                    return;
                }
            }
            ctx.Fail("unknown enum name \"" + json::Excerpt(text) + "\"");
        }
        ctx.Fail(std::string("expected an enum name or value, found ") + KindName(v.GetKind()));
    }
    static void Copy(const E& src, E& dst, const CopyContext&) { dst = src; }
};

// "@" is the template's root, "@A/B" the descendant at that path; null or "" is no reference.
template <>
struct FieldCodec<Ref<Object>> {
    static void Read(json::View v, Ref<Object>& out, const ReadContext& ctx);
    static void Copy(const Ref<Object>& src, Ref<Object>& dst, const CopyContext& c) {
        dst = c.Remap(src);
    }
};

// A component reference names the object; the first component of type T on it is taken.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(json::View v, Ref<T>& out, const ReadContext& ctx) {
        Ref<T>* slot = &out;
        ReadObjectReference(v, ctx, [slot, ctx = ctx.jsonPath, file = ctx.file](Object* target) {
            if (target == nullptr) {
                *slot = nullptr;
                return;
            }
            T* component = target->GetComponent<T>();
            if (component == nullptr) {
                throw ContentError(
                    file, ctx,
                    "\"" + target->Name() + "\" has no " + std::string(T::StaticTypeName()));
            }
            *slot = component;
        });
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CopyContext& c) { dst = c.Remap(src); }

    static void ReadObjectReference(json::View v, const ReadContext& ctx,
                                    std::function<void(Object*)> assign);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(json::View v, std::vector<T>& out, const ReadContext& ctx) {
        if (!v.IsArray()) {
            ctx.Fail(std::string("expected a list, found ") + KindName(v.GetKind()));
        }
        // Sized first so that references waiting for the tree keep stable addresses.
        out.assign(v.Size(), T{});
        for (size_t i = 0; i < v.Size(); ++i) {
            FieldCodec<T>::Read(v[i], out[i], ctx.At(i));
        }
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CopyContext& c) {
        dst.assign(src.size(), T{});
        for (size_t i = 0; i < src.size(); ++i) {
            FieldCodec<T>::Copy(src[i], dst[i], c);
        }
    }
};

// A text that names an asset by resource path, loaded later by its component (a clip on first
// play, a controller on the first frame). "" is none; a path that Resources::PathProblem refuses
// is an error of the field, so it is reported with the template's file and place when read.
void ReadResourcePath(json::View v, std::string& out, const ReadContext& ctx);

// An asset field given by resource path (a material, a clip): null or "" is none; otherwise
// `load(path)` gives the asset or throws, and a failing load is an error of the field.
template <typename Ptr, typename Load>
void ReadAssetReference(json::View v, Ptr& out, const ReadContext& ctx, const char* kind,
                        Load&& load) {
    out = nullptr;
    if (v.IsNull()) {
        return;
    }
    std::string path;
    FieldCodec<std::string>::Read(v, path, ctx);
    if (path.empty()) {
        return;
    }
    try {
        out = load(path);
    } catch (const EngineError& e) {
        ctx.Fail(std::string(kind) + " \"" + json::Excerpt(path) + "\": " + e.what());
    }
}

// Shared by every reference codec: records a fixup for "@path", or assigns null at once.
void ReadReference(json::View v, const ReadContext& ctx, std::function<void(Object*)> assign);

template <typename T>
void FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::ReadObjectReference(
    json::View v, const ReadContext& ctx, std::function<void(Object*)> assign) {
    ReadReference(v, ctx, std::move(assign));
}

}  // namespace engine
