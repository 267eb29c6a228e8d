/*
 * Each tick passes mStartTime and DelayTime to animatedValue and writes the value it returns into
 * the chosen channels of the object's graphic. Play, or enabling with PlayOnAwake set, moves that
 * start to the current physics time.
 */
#include "game/effects/color_anim.h"

#include "engine/core/object.h"
#include "engine/time/clock.h"
#include "engine/ui/graphic.h"

namespace inkhold {

void ColorAnim::Play() {
    BaseAnim::Play();
    mStartTime = engine::Time::PhysicsTime();
}

void ColorAnim::Enabled() {
    if (PlayOnAwake) {
        mStartTime = engine::Time::PhysicsTime();
    }
}

void ColorAnim::FrameTick() {
    std::optional<float> v = animatedValue(mStartTime, DelayTime);
    if (!v) {
        return;
    }
    engine::Graphic* graphic = Owner().GetComponent<engine::Graphic>();
    if (graphic == nullptr) {
        reportMissing("UI graphic to colour");
        return;
    }
    // Starts from the colour as it is now, so channels not chosen keep it: with only DoA set and a
    // value of 0.25, (1, 0.5, 0, 1) becomes (1, 0.5, 0, 0.25).
    engine::Color color = graphic->color;
    color.r = DoR ? *v : color.r;
    color.g = DoG ? *v : color.g;
    color.b = DoB ? *v : color.b;
    color.a = DoA ? *v : color.a;
    graphic->color = color;
}

}  // namespace inkhold
