// The battle's component types and the statics they share (pools, instances), for InstallGame.
#pragma once

#include "engine/scene/component_registry.h"

namespace inkhold {

void RegisterUnitComponents(engine::ComponentRegistry& registry);
// Back to the start of a run: pools emptied, shared instances forgotten.
void ResetUnitStatics();

}  // namespace inkhold
