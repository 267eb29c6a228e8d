/*
 * Describes the effect components to the engine's registry, type by type, tying a text name to
 * each member that is to be reached from outside the code. The tweens share the fields of their
 * base through Inherit, and the other effects stand on their own. Private working state, such as
 * start times and frame counters, is left out, so it begins from the defaults in the class.
 */
#include "game/effects/effects_install.h"

#include "engine/anim/curve_field.h"
#include "game/effects/auto_hide.h"
#include "game/effects/auto_new_render_texture.h"
#include "game/effects/base_anim.h"
#include "game/effects/color_anim.h"
#include "game/effects/euler_anim.h"
#include "game/effects/frame.h"
#include "game/effects/frame_anim.h"
#include "game/effects/position_anim.h"
#include "game/effects/render_holders.h"
#include "game/effects/render_sorting.h"
#include "game/effects/rotater.h"
#include "game/effects/scale_anim0.h"
#include "game/effects/shader_set.h"
#include "game/effects/update_component.h"

namespace inkhold {

void RegisterEffectComponents(engine::ComponentRegistry& registry) {
    // Goes in ahead of the tweens that name it in Inherit, so that the base is already known when
    // they refer to it.
    registry.Register<BaseAnim>()
        .Field("Curve", &BaseAnim::Curve)
        .Field("PlayOnAwake", &BaseAnim::PlayOnAwake);
    // Inherit brings in Curve and PlayOnAwake, which is why no tween lists them again. DelayTime
    // is listed for each tween because each class declares its own.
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

    // The two flip-books derive straight from Behaviour, hence no Inherit. Their speeds are set in
    // opposite ways: TimePerFrame is in seconds, so a larger value is slower, while a larger
    // FramePerSecond is faster.
    registry.Register<FrameAnim>()
        .Field("Sprites", &FrameAnim::Sprites)
        .Field("TimePerFrame", &FrameAnim::TimePerFrame)
        .Field("NeedNativeSize", &FrameAnim::NeedNativeSize);
    registry.Register<Frame>()
        .Field("Frames", &Frame::Frames)
        .Field("FramePerSecond", &Frame::FramePerSecond)
        .Field("Loop", &Frame::Loop);
    registry.Register<Rotater>().Field("Around", &Rotater::Around).Field("Speed", &Rotater::Speed);

    registry.Register<RenderSorting>().Field("Depth", &RenderSorting::Depth);
    registry.Register<ShaderSet>().Field("ShaderPath", &ShaderSet::ShaderPath);
    registry.Register<ShaderPack>().Field("ShaderList", &ShaderPack::ShaderList);
    registry.Register<TexturePack>().Field("SpList", &TexturePack::SpList);
    // The class has no fields to offer; registering the bare type is enough for an object to carry
    // it as a marker.
    registry.Register<SortingOrder>();
    registry.Register<ShaderRevert>();
    registry.Register<AutoNewRenderTexture>()
        .Field("Cam", &AutoNewRenderTexture::Cam)
        .Field("RImg", &AutoNewRenderTexture::RImg);
    registry.Register<AutoHide>()
        .Field("HideTime", &AutoHide::HideTime)
        .Field("NeedDestroy", &AutoHide::NeedDestroy);
    // CallBack and Param are not registered, as a function and a std::any have to be set from
    // code. Until CallBack is set, the component counts time and calls nothing.
    registry.Register<UpdateComponent>().Field("TimeFrame", &UpdateComponent::TimeFrame);
}

// resetSingletons in game_install.cpp calls this with the other resets, so an effect that gains
// static state can clear it here without a change to that list.
void ResetEffectStatics() {}

}  // namespace inkhold
