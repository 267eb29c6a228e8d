// How the UI's own value types read from templates: enumerations by name, fill amounts, padding,
// materials and rectangles. Included wherever a component registers a field of one of them.
//   Padding:    {"left": 10, "right": 10, "top": 5, "bottom": 5} (missing sides 0) or [l, r, t, b]
//   UiMaterial: "UI/ImageGreyShader", or {"shader": "...", "color": colour}
//   UiRect:     [x, y, width, height]
//   Fraction:   a number, clamped to 0..1
#pragma once

#include "engine/scene/fields.h"
#include "engine/ui/alignment.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/fraction.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"

ENGINE_ENUM_NAMES(engine::Alignment, "TopLeft", "Top", "TopRight", "Left", "Center", "Right",
                  "BottomLeft", "Bottom", "BottomRight")
ENGINE_ENUM_NAMES(engine::CanvasFit, "MatchWidthOrHeight", "SafeColumn")
ENGINE_ENUM_NAMES(engine::FillMethod, "None", "Horizontal", "Vertical", "Radial")
ENGINE_ENUM_NAMES(engine::GridCorner, "TopLeft", "TopRight", "BottomLeft", "BottomRight")
ENGINE_ENUM_NAMES(engine::GridAxis, "Horizontal", "Vertical")
ENGINE_ENUM_NAMES(engine::GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")
ENGINE_ENUM_NAMES(engine::FitMode, "Unconstrained", "PreferredSize")
ENGINE_ENUM_NAMES(engine::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop",
                  "TopToBottom")

namespace engine {

template <>
struct FieldCodec<Fraction> {
    static void Read(json::View v, Fraction& out, const ReadContext& ctx);
    static void Copy(const Fraction& src, Fraction& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<Padding> {
    static void Read(json::View v, Padding& out, const ReadContext& ctx);
    static void Copy(const Padding& src, Padding& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<UiMaterial> {
    static void Read(json::View v, UiMaterial& out, const ReadContext& ctx);
    static void Copy(const UiMaterial& src, UiMaterial& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<UiRect> {
    static void Read(json::View v, UiRect& out, const ReadContext& ctx);
    static void Copy(const UiRect& src, UiRect& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
