// EffectsPanel: the gallery page of the visual effects wires what a template cannot: the
// FrameAnim's play button, the UpdateComponent's callback (a text), the RenderSorting's base order
// (the canvas the panel is drawn in), and shows the AutoHide object again ShowAgainAfter s of real
// time later.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/effects/auto_hide.h"
#include "game/effects/frame_anim.h"
#include "game/effects/render_sorting.h"
#include "game/effects/update_component.h"

namespace inkhold {

class EffectsPanel : public engine::Behaviour {
    ENGINE_COMPONENT(EffectsPanel)
    engine::Ref<FrameAnim> Anim;
    engine::Ref<engine::Button> PlayBtn;  // plays and stops Anim
    engine::Ref<engine::Text> PlayLabel;
    engine::Ref<UpdateComponent> Ticker;
    engine::Ref<engine::Text> TickerTxt;  // rewritten by Ticker's callback
    engine::Ref<RenderSorting> Sorting;
    engine::Ref<AutoHide> Hider;  // with NeedDestroy off
    float ShowAgainAfter = 1;     // seconds of real time

    void FirstFrame() override;
    void FrameTick() override;

private:
    void onPlayClicked();

    double mHiddenSince = -1;  // real time; -1 while the AutoHide object is shown
};

}  // namespace inkhold
