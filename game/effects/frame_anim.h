// FrameAnim: a flip-book on its object's UI image that waits for Play (published by name), always
// loops and can size the image to each sprite. A frame stays TimePerFrame of frame time and at
// least one tick; a long tick changes one frame only, the time left over carries on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace inkhold {

class FrameAnim : public engine::Behaviour {
    ENGINE_COMPONENT(FrameAnim)
    // The frames, in order, as sprite resource paths ("Sprites/Effects/CoinSpin0").
    std::vector<std::string> Sprites;
    float TimePerFrame = 0.1f;  // seconds
    bool NeedNativeSize = true;

    // Starts over from frame 0, which stays shown: the first change, TimePerFrame later, shows
    // Sprites[1].
    void Play();
    // The sprite shown stays.
    void Stop();
    bool IsPlaying() const { return mIsPlaying; }
    int32_t Index() const { return mIndex; }

    // Shows Sprites[0].
    void Created() override;
    void FrameTick() override;
    const engine::MethodTable* Methods() const override;

private:
    void show(int32_t index);

    bool mIsPlaying = false;
    float mTimeCount = 0;  // seconds since the last change
    int32_t mIndex = 0;
    bool mMissingReported = false;
};

}  // namespace inkhold
