// The entry component of the first scene: on its first frame it starts the analytics client, loads
// the tables and asks for "toMain" 0.2 s of game time later, which shows the main scene. On the
// frames after, while the wait has time to spare, it has the main screen's templates read ahead
// into the resources cache, then the screen laid out ahead from them (engine/ui/
// screen_preparation.h) for the renderer to draw its sprites early, so that the frame that opens
// the screen neither parses its templates nor draws its sprites' rasters.
#pragma once

#include "engine/core/behaviour.h"

namespace inkhold {

class GameEntry : public engine::Behaviour {
    ENGINE_COMPONENT(GameEntry)
    void FirstFrame() override;
    void FrameTick() override;
    const engine::MethodTable* Methods() const override;

private:
    void toMain();

    int ticks_ = 0;
};

}  // namespace inkhold
