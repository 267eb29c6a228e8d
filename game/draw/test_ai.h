// TestAI: caps the frame rate at 100 and shows the measured rate (1 ÷ the last frame time) in the
// first text under the scene object "Canvas", every 10 s of game time (a delayed call by name).
// Only the first one made acts; the "Canvas" must come before it in the scene.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace inkhold {

class TestAI : public engine::Behaviour {
    ENGINE_COMPONENT(TestAI)
    static engine::Ref<TestAI> Instance;

    static constexpr int kTargetFrameRate = 100;
    static constexpr double kRefreshSeconds = 10;

    void Created() override;
    const engine::MethodTable* Methods() const override;

private:
    void setFrame();
};

}  // namespace inkhold
