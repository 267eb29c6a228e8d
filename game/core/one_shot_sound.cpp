#include "game/core/one_shot_sound.h"

#include "engine/time/clock.h"
#include "game/core/music_manager.h"

namespace inkhold {

void OneShotSound::Keep(float keepFor) {
    mStartTime = engine::Time::RealTimeSinceStartup();
    mKeepFor = keepFor;
}

void OneShotSound::FrameTick() {
    // Real time is a sum of frame times; a sound due within rounding is due.
    if (engine::Time::RealTimeSinceStartup() - mStartTime + 1e-7 >= mKeepFor) {
        MusicManager::Instance().ReturnOneShot(*this);
    }
}

}  // namespace inkhold
