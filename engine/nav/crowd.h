// The navigation system's state and step, inside engine/nav: every agent and ground that has been
// created, in creation order, and the step that moves the agents once a frame on game time.
// Agents and grounds add themselves when created; dead ones are dropped as the step meets them.
#pragma once

namespace engine {

class NavAgent;
class NavGround;

namespace Crowd {
void AddAgent(NavAgent& agent);
void AddGround(NavGround& ground);
// The first ground in creation order that is active and enabled; null when there is none, and
// agents then move freely in x/z at their own height.
const NavGround* ActiveGround();
// Moves every active agent by `deltaTime` seconds: steering (or the velocity set for the frame),
// then pushing agents apart and keeping them on the ground, then turning them to face their
// motion. Nothing moves when deltaTime is 0.
void Step(float deltaTime);
// Forgets every agent and ground (the world they lived in is gone).
void Reset();
}  // namespace Crowd

}  // namespace engine
