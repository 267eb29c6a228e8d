// Scenes by name: the files assets/Scenes/<name>.json. A plain load happens after the current
// frame; an asynchronous load completes at the end of the following frame (at least one frame
// later) and the routines awaiting it resume on the frame after that. Loading replaces every
// top-level object that is not persistent. A scene that is missing or damaged is reported and the
// current scene stays. Loads may be held (a scripted run acting while a load waits): the load
// that is due then waits at the end of each frame, an asynchronous one at its half-way progress,
// until the hold is released or has lasted its frames; released, it is carried out at the end of
// the next frame. Main thread only.
#pragma once

#include <optional>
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

// Holds the next load: for `frames` ends of frame with a load due (then the hold is over), or,
// without frames, until ReleaseLoads. A load already waiting is held too.
void HoldLoads(std::optional<int> frames = std::nullopt);
void ReleaseLoads();
bool LoadsHeld();
// The scene of the load that is due next; empty when none waits.
std::string PendingLoadName();

// The frame loop's end-of-frame step: carries out the load that is due, if any.
void EndOfFrame();
void Reset();

}  // namespace engine::Scenes
