// Curve fields in templates. A curve is written as
//   {"keys": [[time, value], [time, value, inTangent, outTangent], ...],
//    "preWrap": "Clamp" | "Loop" | "PingPong", "postWrap": ...}
// with keys in time order (two numbers: both slopes 0), wraps optional (default "Clamp"), or as a
// single number for a constant curve: "alpha": 1. Read at load time, on the main thread.
#pragma once

#include "engine/anim/curve.h"
#include "engine/scene/fields.h"

ENGINE_ENUM_NAMES(engine::CurveWrap, "Clamp", "Loop", "PingPong")

namespace engine {

template <>
struct FieldCodec<Curve> {
    static void Read(json::View v, Curve& out, const ReadContext& ctx);
    static void Copy(const Curve& src, Curve& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
