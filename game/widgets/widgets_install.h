// The UI widget component types and their shared statics, for InstallGame.
#pragma once

#include "engine/scene/component_registry.h"

namespace inkhold {

void RegisterWidgetComponents(engine::ComponentRegistry& registry);
// The listeners keep no shared state; widgets that do reset it here.
void ResetWidgetStatics();

}  // namespace inkhold
