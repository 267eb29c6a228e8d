// DrawHint: teaches the game's one gesture. While a level counts down or runs and the player has
// never placed a soldier by drawing, a finger slides across the battlefield leaving a fading trail,
// over a short "Draw to send soldiers"; it goes at the first placed soldier and never comes back.
// Lives in the battle screen; the finger moves on unscaled frame time. Shows only, changes nothing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace inkhold {

class DrawHint : public engine::Behaviour {
    ENGINE_COMPONENT(DrawHint)
    engine::Ref<engine::Object> Content;  // everything shown: finger, trail, text
    engine::Ref<engine::Object> Finger;
    engine::Ref<engine::Object> Trail;  // its children, nearest the finger first
    engine::Vec2 From{-360, 0};         // the finger's path, in the hint's reference units
    engine::Vec2 To{360, 60};
    float StrokeSeconds = 1.4f;
    float RestSeconds = 0.6f;
    float TrailSpacingSeconds = 0.06f;

    void Created() override;
    void FrameTick() override;

    bool Shown() const;

private:
    void place(engine::Object* object, float seconds);

    float mClock = 0;
};

}  // namespace inkhold
