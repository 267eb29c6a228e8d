// The visual effect component types and their shared statics, for InstallGame.
#pragma once

#include "engine/scene/component_registry.h"

namespace inkhold {

void RegisterEffectComponents(engine::ComponentRegistry& registry);
// The tweens keep no shared state; effects that do reset it here.
void ResetEffectStatics();

}  // namespace inkhold
