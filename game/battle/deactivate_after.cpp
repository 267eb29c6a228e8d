/*
 * Enabled stamps the game time, so each switching on restarts the full Delay that FrameTick
 * measures.
 */
#include "game/battle/deactivate_after.h"

#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace inkhold {

void DeactivateAfter::Enabled() {
    mShownAt = engine::Time::GameTime();
}

void DeactivateAfter::FrameTick() {
    if (engine::Time::GameTime() - mShownAt >= Delay) {
        Owner().SetActive(false);
    }
}

}  // namespace inkhold
