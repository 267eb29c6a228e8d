// The entry component of the first scene: on its first frame it starts the analytics client, loads
// the tables and asks for "toMain" 0.2 s of game time later, which shows the main scene.
#pragma once

#include "engine/core/behaviour.h"

namespace inkhold {

class GameEntry : public engine::Behaviour {
    ENGINE_COMPONENT(GameEntry)
    void FirstFrame() override;
    const engine::MethodTable* Methods() const override;

private:
    void toMain();
};

}  // namespace inkhold
