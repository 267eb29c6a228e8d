/*
 * Turns JSON values into field values, reporting a mismatch through the context, which throws with
 * the file and JSON path. Vectors, rotations and list-form colours share readFloats, which hands
 * each element to the float codec. References are not resolved here: they are queued as fixups
 * holding a callback, to be run once their targets exist.
 */
#include "engine/scene/fields.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "engine/scene/resources.h"

namespace engine {

const char* KindName(json::Kind kind) {
    switch (kind) {
        case json::Kind::Null:
            return "null";
        case json::Kind::Bool:
            return "a flag";
        case json::Kind::Integer:
            return "an integer";
        case json::Kind::Float:
            return "a number";
        case json::Kind::String:
            return "a text";
        case json::Kind::Array:
            return "a list";
        case json::Kind::Object:
            return "an object";
    }
    return "something else";
}

void FieldCodec<bool>::Read(json::View v, bool& out, const ReadContext& ctx) {
    if (!v.IsBool()) {
        ctx.Fail(std::string("expected a flag (true or false), found ") + KindName(v.GetKind()));
    }
    out = v.AsBool();
}

void FieldCodec<std::string>::Read(json::View v, std::string& out, const ReadContext& ctx) {
    if (!v.IsString()) {
        ctx.Fail(std::string("expected a text, found ") + KindName(v.GetKind()));
    }
    out = v.AsString();
}

// An empty text is accepted without a path check. The field is already assigned when a bad path
// throws.
void ReadResourcePath(json::View v, std::string& out, const ReadContext& ctx) {
    FieldCodec<std::string>::Read(v, out, ctx);
    if (out.empty()) {
        return;
    }
    if (std::optional<std::string> problem = Resources::PathProblem(out)) {
        ctx.Fail(*problem);
    }
}

namespace {
// The caller's array needs room for maxCount floats. Only v.Size() of them are written, so later
// slots keep what they held.
void readFloats(json::View v, float* out, size_t minCount, size_t maxCount, const char* what,
                const ReadContext& ctx) {
    if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount) {
        ctx.Fail(std::string("expected ") + what);
    }
    for (size_t i = 0; i < v.Size(); ++i) {
        if (!v[i].IsNumber()) {
            ctx.At(i).Fail(std::string("expected a number, found ") + KindName(v[i].GetKind()));
        }
        // The float codec also refuses magnitudes beyond the float range, with the element's index
        // in the error path.
        FieldCodec<float>::Read(v[i], out[i], ctx.At(i));
    }
}
}  // namespace

void FieldCodec<Vec2>::Read(json::View v, Vec2& out, const ReadContext& ctx) {
    float f[2];
    readFloats(v, f, 2, 2, "a list of 2 numbers", ctx);
    out = {f[0], f[1]};
}

void FieldCodec<Vec3>::Read(json::View v, Vec3& out, const ReadContext& ctx) {
    float f[3];
    readFloats(v, f, 3, 3, "a list of 3 numbers", ctx);
    out = {f[0], f[1], f[2]};
}

void FieldCodec<Quat>::Read(json::View v, Quat& out, const ReadContext& ctx) {
    float f[4];
    readFloats(v, f, 3, 4, "3 Euler angles in degrees or a quaternion of 4 numbers", ctx);
    // With three entries f[3] was never written, so it is read only in the quaternion case.
    out = v.Size() == 3 ? Quat::Euler({f[0], f[1], f[2]}) : Normalize(Quat{f[0], f[1], f[2], f[3]});
}

void FieldCodec<Color>::Read(json::View v, Color& out, const ReadContext& ctx) {
    if (v.IsString()) {
        std::string text = v.AsString();
        bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        // All digits are checked beforehand because strtol would quietly accept a sign or stop at
        // a bad character.
        for (size_t i = 1; hex && i < text.size(); ++i) {
            hex = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        }
        if (!hex) {
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" +
                     json::Excerpt(text) + "\"");
        }
        // Two hex digits give 0 to 255, scaled to 0..1. "#FF8000" gives 1, 128/255 (about 0.502)
        // and 0, with alpha 1 as there is no fourth pair.
        auto channel = [&](size_t at) {
            return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255;
        };
        out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    // The preset 1 is the alpha of a three-number list.
    float f[4] = {1, 1, 1, 1};
    readFloats(v, f, 3, 4, "a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\"", ctx);
    out = {f[0], f[1], f[2], f[3]};
}

// Null and "" call assign immediately with nullptr; "@A/B" calls nothing yet and queues the path
// "A/B". A lone "@" queues an empty path.
void ReadReference(json::View v, const ReadContext& ctx, std::function<void(Object*)> assign) {
    if (v.IsNull()) {
        assign(nullptr);
        return;
    }
    if (!v.IsString()) {
        ctx.Fail(std::string("expected a reference \"@Path\", found ") + KindName(v.GetKind()));
    }
    std::string text = v.AsString();
    if (text.empty()) {
        assign(nullptr);
        return;
    }
    if (text[0] != '@') {
        ctx.Fail("expected a reference \"@Path\" inside this file, found \"" + json::Excerpt(text) +
                 "\"");
    }
    // The fixup owns copies of the file and path, so it can still report an error after this
    // context is gone.
    ctx.fixups.push_back({text.substr(1), ctx.file, ctx.jsonPath, std::move(assign)});
}

void FieldCodec<Ref<Object>>::Read(json::View v, Ref<Object>& out, const ReadContext& ctx) {
    // The callback writes through this address later, so the field must not move or be destroyed
    // before the fixups have run.
    Ref<Object>* slot = &out;
    ReadReference(v, ctx, [slot](Object* target) { *slot = target; });
}

}  // namespace engine
