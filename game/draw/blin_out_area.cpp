#include "game/draw/blin_out_area.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace inkhold {

namespace {
constexpr float kLow = 0.5f;
constexpr float kHigh = 1;
// Float steps of Speed x frame time miss the turning points by a rounding error (25 steps of
// 0.02 from 1 end at 0.50000006, so the sweep would take a 26th step to 0.48). An opacity this
// close to a turning point lands on it; far below any step a blink takes and any visible change.
constexpr float kTurnTolerance = 1e-4f;

float landOnTurn(float alpha) {
    if (std::fabs(alpha - kLow) <= kTurnTolerance) {
        return kLow;
    }
    if (std::fabs(alpha - kHigh) <= kTurnTolerance) {
        return kHigh;
    }
    return alpha;
}
}  // namespace

void BlinOutArea::FirstFrame() {
    if (!hasImage()) {
        return;
    }
    mInt = Speed * engine::Time::DeltaTime();
    setAlpha(kHigh);
}

void BlinOutArea::FrameTick() {
    if (!hasImage()) {
        return;
    }
    float alpha = Img->color.a;
    if (alpha >= kHigh) {
        mInt = Speed * engine::Time::DeltaTime();
    }
    if (alpha <= kLow) {
        mInt = -(Speed * engine::Time::DeltaTime());
    }
    setAlpha(landOnTurn(alpha - mInt));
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
