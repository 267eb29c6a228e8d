// Starts the app-event logger when its scene object is created, and stands the game still (time
// scale 0) while the logger's own screens cover it. Survives scene changes.
#pragma once

#include "engine/core/behaviour.h"

namespace inkhold {

class AppEventLoggerInit : public engine::Behaviour {
    ENGINE_COMPONENT(AppEventLoggerInit)
    void Created() override;

    void InitCallback();
    void OnHideGame(bool isGameShown);
};

}  // namespace inkhold
