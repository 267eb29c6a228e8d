/*
 * Reads the UI's value types from template JSON, building each on the scalar and vector codecs.
 * Every Read fills a local value first and assigns `out` at the end, so a failed read does not
 * leave it half written. The code counts on ctx.Fail not returning: the lines after a failed check
 * index or dereference what was checked.
 */
#include "engine/ui/ui_fields.h"

namespace engine {

// The range is kept by Fraction itself when the float is assigned, so 1.5 is stored as 1.
void FieldCodec<Fraction>::Read(json::View v, Fraction& out, const ReadContext& ctx) {
    float value = 0;
    FieldCodec<float>::Read(v, value, ctx);
    out = value;
}

void FieldCodec<Padding>::Read(json::View v, Padding& out, const ReadContext& ctx) {
    if (v.IsArray()) {
        std::vector<int> sides;
        FieldCodec<std::vector<int>>::Read(v, sides, ctx);
        if (sides.size() != 4) {
            ctx.Fail("expected padding [left, right, top, bottom]");
        }
        out = {sides[0], sides[1], sides[2], sides[3]};
        return;
    }
    if (!v.IsObject()) {
        ctx.Fail(
            std::string("expected padding {\"left\", \"right\", \"top\", \"bottom\"}, found ") +
            KindName(v.GetKind()));
    }
    Padding read;
    v.ForEachMember([&](std::string_view key, json::View side) {
        // A context for this key, so that an error names the side and not just the padding.
        ReadContext at = ctx.At(key);
        int* slot = key == "left"     ? &read.left
                    : key == "right"  ? &read.right
                    : key == "top"    ? &read.top
                    : key == "bottom" ? &read.bottom
                                      : nullptr;
        if (slot == nullptr) {
            at.Fail("unknown padding side \"" + std::string(key) + "\" (left, right, top, bottom)");
        }
        FieldCodec<int>::Read(side, *slot, at);
    });
    out = read;
}

void FieldCodec<UiMaterial>::Read(json::View v, UiMaterial& out, const ReadContext& ctx) {
    if (v.IsString()) {
        // The short form sets the colour to white; it does not keep the one `out` had.
        out = UiMaterial{v.AsString(), Color::White()};
        return;
    }
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected a shader name or {\"shader\", \"color\"}, found ") +
                 KindName(v.GetKind()));
    }
    // Starts from a default material, so a key left out gets the default and not the previous
    // value.
    UiMaterial read;
    v.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        if (key == "shader") {
            FieldCodec<std::string>::Read(value, read.shader, at);
        } else if (key == "color") {
            FieldCodec<Color>::Read(value, read.color, at);
        } else {
            at.Fail("unknown material key \"" + std::string(key) + "\" (shader, color)");
        }
    });
    out = read;
}

void FieldCodec<UiRect>::Read(json::View v, UiRect& out, const ReadContext& ctx) {
    std::vector<float> r;
    FieldCodec<std::vector<float>>::Read(v, r, ctx);
    if (r.size() != 4) {
        ctx.Fail("expected a rectangle [x, y, width, height]");
    }
    // The last two numbers are a size, not the far corner: [10, 20, 100, 50] is 100 wide and 50
    // high.
    out = UiRect::FromPositionSize({r[0], r[1]}, {r[2], r[3]});
}

}  // namespace engine
