#include "game/effects/effects_install.h"

#include "engine/anim/curve_field.h"
#include "game/effects/base_anim.h"
#include "game/effects/color_anim.h"
#include "game/effects/euler_anim.h"
#include "game/effects/position_anim.h"
#include "game/effects/scale_anim0.h"

namespace inkhold {

void RegisterEffectComponents(engine::ComponentRegistry& registry) {
    registry.Register<BaseAnim>()
        .Field("Curve", &BaseAnim::Curve)
        .Field("PlayOnAwake", &BaseAnim::PlayOnAwake);
    registry.Register<ColorAnim>()
        .Inherit<BaseAnim>()
        .Field("DelayTime", &ColorAnim::DelayTime)
        .Field("DoR", &ColorAnim::DoR)
        .Field("DoG", &ColorAnim::DoG)
        .Field("DoB", &ColorAnim::DoB)
        .Field("DoA", &ColorAnim::DoA);
    registry.Register<EulerAnim>()
        .Inherit<BaseAnim>()
        .Field("EulerScale", &EulerAnim::EulerScale)
        .Field("DelayTime", &EulerAnim::DelayTime)
        .Field("DoX", &EulerAnim::DoX)
        .Field("DoY", &EulerAnim::DoY)
        .Field("DoZ", &EulerAnim::DoZ);
    registry.Register<PositionAnim>()
        .Inherit<BaseAnim>()
        .Field("PosScale", &PositionAnim::PosScale)
        .Field("UI", &PositionAnim::UI)
        .Field("DelayTime", &PositionAnim::DelayTime)
        .Field("DoX", &PositionAnim::DoX)
        .Field("DoY", &PositionAnim::DoY)
        .Field("DoZ", &PositionAnim::DoZ)
        .Field("Offset", &PositionAnim::Offset);
    registry.Register<ScaleAnim0>()
        .Inherit<BaseAnim>()
        .Field("ScaleScale", &ScaleAnim0::ScaleScale)
        .Field("DelayTime", &ScaleAnim0::DelayTime)
        .Field("DoX", &ScaleAnim0::DoX)
        .Field("DoY", &ScaleAnim0::DoY)
        .Field("DoZ", &ScaleAnim0::DoZ);
}

void ResetEffectStatics() {}

}  // namespace inkhold
