// The navigation module: agents (NavAgent) moving over the walkable ground (NavGround). Install()
// registers both component types for templates, the system that moves the agents once a frame at
// FrameStage::AgentsAndAnimation (game time, after the frame ticks and timed calls), and the
// reset that forgets them. Main thread.
#pragma once

namespace engine::Navigation {

// Idempotent.
void Install();

}  // namespace engine::Navigation
