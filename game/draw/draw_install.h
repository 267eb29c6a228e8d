// The drawing and placement component types and their shared statics, for InstallGame.
#pragma once

#include "engine/scene/component_registry.h"

namespace inkhold {

void RegisterDrawComponents(engine::ComponentRegistry& registry);
void ResetDrawStatics();

}  // namespace inkhold
