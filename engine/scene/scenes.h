// Scenes by name: the files assets/Scenes/<name>.json. A plain load happens after the current
// frame; an asynchronous load completes at the end of the following frame (at least one frame
// later) and the routines awaiting it resume on the frame after that. Loading replaces every
// top-level object that is not persistent. A scene that is missing or damaged is reported and the
// current scene stays. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/routine/async_operation.h"

namespace engine::Scenes {

void Load(std::string name);
AsyncOperationPtr LoadAsync(std::string name);
// Replaces the scene at once (start-up, tests). False when the scene could not be loaded.
bool LoadNow(const std::string& name);
const std::string& ActiveName();
bool Exists(std::string_view name);

// The frame loop's end-of-frame step: carries out the load that is due, if any.
void EndOfFrame();
void Reset();

}  // namespace engine::Scenes
