// The navigation module: agents (NavAgent) moving over the walkable ground (NavGround). What the
// engine installer wires from here: both component types, the move of every agent once a frame
// at the Agents stage (game time, after the frame ticks and timed calls) and the run reset.
// Main thread.
#pragma once

namespace engine::Navigation {

// Registers NavAgent and NavGround for templates. Idempotent.
void Install();
// Moves every agent by `deltaTime` seconds of game time.
void MoveAgents(float deltaTime);
// Forgets the agents and the ground.
void Reset();

}  // namespace engine::Navigation
