/*
 * Launches a row of copies through Fly on a click or when the real-time interval is up, and counts
 * each arrival reported back through OnHitTarget.
 */
#include "game/dev/fly_to_launcher.h"

#include <string>

#include "engine/core/log.h"
#include "engine/time/clock.h"
#include "game/draw/fly_space.h"

namespace inkhold {

void FlyToLauncher::FirstFrame() {
    mNextLaunch = engine::Time::RealTimeSinceStartup() + Interval;
    if (Fly) {
        engine::Ref<FlyToLauncher> self = this;
        Fly->OnHitTarget = [self] {
            if (self) {
                ++self->mArrived;
                self->showCount();
            }
        };
    }
    showCount();
}

void FlyToLauncher::FrameTick() {
    double now = engine::Time::RealTimeSinceStartup();
    if (Interval > 0 && now >= mNextLaunch) {
        // Counted from now rather than from the missed due time, so a long stall causes one launch
        // and not a burst.
        mNextLaunch = now + Interval;
        Launch();
    }
}

void FlyToLauncher::Launch() {
    if (!Fly || !From) {
        engine::Log::Error(
            engine::Str("FlyToLauncher on \"", Owner().Name(), "\": needs Fly and From"));
        return;
    }
    // Must come before AddItem: Fly's object switches itself off after its last arrival, and
    // copies under it would not move.
    Fly->Owner().SetActive(true);
    engine::Vec3 centre = FlyPosition(*From);
    for (int i = 0; i < Count; ++i) {
        Fly->AddItem(RowPoint(centre, i, Count, Spread));
    }
}

void FlyToLauncher::showCount() {
    if (Counter) {
        Counter->text = std::to_string(mArrived);
    }
}

}  // namespace inkhold
