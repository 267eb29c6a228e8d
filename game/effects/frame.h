// Frame: a flip-book on the UI image of its object that starts on its first frame tick and shows
// FramePerSecond frames a second of frame time, looping only when asked (otherwise it stays on the
// last frame). One frame change at most per tick; the time left over carries to the next ticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace inkhold {

class Frame : public engine::Behaviour {
    ENGINE_COMPONENT(Frame)
    // The frames, in order, as sprite resource paths.
    std::vector<std::string> Frames;
    float FramePerSecond = 24;
    bool Loop = false;

    int32_t Index() const { return mIndex; }

    void FirstFrame() override;
    void FrameTick() override;

private:
    void show(int32_t index);

    float mTimeCount = 0;  // seconds
    int32_t mIndex = 0;
    engine::Ref<engine::Image> mImg;
    bool mMissingReported = false;
};

}  // namespace inkhold
