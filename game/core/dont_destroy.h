// Marks its own scene object to survive scene changes, on its first frame.
#pragma once

#include "engine/core/behaviour.h"

namespace inkhold {

class DontDestroy : public engine::Behaviour {
    ENGINE_COMPONENT(DontDestroy)
    void FirstFrame() override;
};

}  // namespace inkhold
