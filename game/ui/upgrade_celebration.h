// UpgradeCelebration: the main screen's answer to a level bought or earned on an upgrade panel.
// The panel pops (a quick swell and settle) and a ring of stars bursts from it and fades. Added to
// the panel when first needed; its stars are its own children, made once and reused. Runs on
// unscaled frame time; shows only.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace inkhold {

class UpgradeCelebration : public engine::Behaviour {
    ENGINE_COMPONENT(UpgradeCelebration)
    float Seconds = 0.6f;
    float PopScale = 1.15f;
    int StarCount = 8;
    float StarDistance = 260;  // reference units the stars fly out

    void Play();
    void FrameTick() override;
    bool Playing() const { return mClock >= 0; }

private:
    void makeStars();
    void finish();

    float mClock = -1;
    engine::Vec3 mRestScale{1, 1, 1};
    std::vector<engine::Ref<engine::Object>> mStars;
};

}  // namespace inkhold
