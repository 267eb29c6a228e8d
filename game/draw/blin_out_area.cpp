#include "game/draw/blin_out_area.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace inkhold {

void BlinOutArea::FirstFrame() {
    if (!hasImage()) {
        return;
    }
    mInt = Speed * engine::Time::DeltaTime();
    setAlpha(1);
}

void BlinOutArea::FrameTick() {
    if (!hasImage()) {
        return;
    }
    float alpha = Img->color.a;
    if (alpha >= 1) {
        mInt = Speed * engine::Time::DeltaTime();
    }
    if (alpha <= 0.5f) {
        mInt = -(Speed * engine::Time::DeltaTime());
    }
    setAlpha(alpha - mInt);
}

bool BlinOutArea::hasImage() {
    if (Img) {
        return true;
    }
    if (!mMissingReported) {
        mMissingReported = true;
        engine::Log::Error(engine::Str("BlinOutArea on \"", Owner().Name(), "\": no Img to blink"));
    }
    return false;
}

void BlinOutArea::setAlpha(float alpha) {
    engine::Color color = Img->color;
    color.a = alpha;
    Img->color = color;
}

}  // namespace inkhold
