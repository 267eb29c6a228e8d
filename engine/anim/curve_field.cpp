/*
 * Builds a Curve from template JSON, either a bare number or an object with keys and optional
 * wraps. Each problem is reported through a context extended with At(), so the message points at
 * the exact element. The code after a Fail() relies on it not returning.
 */
#include "engine/anim/curve_field.h"

namespace engine {
namespace {
CurveKey readKey(json::View v, const ReadContext& ctx) {
    if (!v.IsArray() || (v.Size() != 2 && v.Size() != 4)) {
        ctx.Fail("expected a key [time, value] or [time, value, inTangent, outTangent]");
    }
    // Starting from zeros gives a two-number key flat slopes: [0.5, 2] becomes time 0.5, value 2,
    // slopes 0 and 0. The order matches CurveKey's fields.
    float numbers[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < v.Size(); ++i) {
        FieldCodec<float>::Read(v[i], numbers[i], ctx.At(i));
    }
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}
}  // namespace

void FieldCodec<Curve>::Read(json::View v, Curve& out, const ReadContext& ctx) {
    if (v.IsNumber()) {
        out = Curve::Constant(static_cast<float>(v.AsDouble()));
        return;
    }
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected a curve {\"keys\": [...]} or a number, found ") +
                 KindName(v.GetKind()));
    }
    std::optional<json::View> keys = v.Find("keys");
    if (!keys) {
        ctx.Fail("a curve needs \"keys\"");
    }
    if (!keys->IsArray()) {
        ctx.At("keys").Fail(std::string("expected a list of keys, found ") +
                            KindName(keys->GetKind()));
    }
    std::vector<CurveKey> read;
    for (size_t i = 0; i < keys->Size(); ++i) {
        ReadContext at = ctx.At("keys").At(i);
        CurveKey key = readKey((*keys)[i], at);
        // Equal times pass, since two keys at one time make a jump: 0, 1, 1 is accepted, 0, 1, 0.5
        // is not. Without this check the constructor would silently reorder the keys.
        if (!read.empty() && key.time < read.back().time) {
            at.Fail("keys must be in time order: " + std::to_string(key.time) + " comes after " +
                    std::to_string(read.back().time));
        }
        read.push_back(key);
    }
    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;
    v.ForEachMember([&](std::string_view name, json::View member) {
        if (name == "preWrap") {
            FieldCodec<CurveWrap>::Read(member, preWrap, ctx.At(name));
        } else if (name == "postWrap") {
            FieldCodec<CurveWrap>::Read(member, postWrap, ctx.At(name));
        } else if (name != "keys") {
            // Failing on other names keeps a misspelt wrap from quietly leaving the default Clamp.
            ctx.At(name).Fail("unknown curve member (keys, preWrap, postWrap)");
        }
    });
    out = Curve(std::move(read), preWrap, postWrap);
}

}  // namespace engine
