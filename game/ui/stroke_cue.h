// StrokeCue: the battle screen's answer to a lift that placed nobody. A short line says why
// ("Too short!", "Out of ink!", "Draw on the field") and, when the ink ran out, the ink bar shakes
// and flashes. Lives on the cue's text in the battle screen; runs on unscaled frame time, so it
// ends on time whatever the game's time scale.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_controller.h"

namespace inkhold {

class StrokeCue : public engine::Behaviour {
    ENGINE_COMPONENT(StrokeCue)
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::Object> InkBar;  // shaken sideways
    engine::Ref<engine::Image> InkFill;  // flashed to FlashColor
    engine::Color FlashColor = {0.9f, 0.2f, 0.2f, 1};
    float ShowSeconds = 1.2f;
    float ShakeSeconds = 0.4f;

    void Show(StrokeRefusal why);
    void FrameTick() override;

    static const char* TextFor(StrokeRefusal why);

private:
    void restoreInkBar();

    float mShownFor = -1;
    float mShakeFor = -1;
    engine::Vec2 mInkBarRest;
    engine::Color mInkFillRest;
};

}  // namespace inkhold
