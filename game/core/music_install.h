// The audio component types and the music manager's reset, for InstallGame.
#pragma once

#include "engine/scene/component_registry.h"

namespace inkhold {

void RegisterAudioComponents(engine::ComponentRegistry& registry);
void ResetAudioStatics();

}  // namespace inkhold
