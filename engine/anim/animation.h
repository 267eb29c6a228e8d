// The animation module: animators (engine/anim/animator.h) playing controllers
// (engine/anim/anim_controller.h), and value curves (engine/anim/curve.h). What the engine
// installer wires from here: the Animator type for templates, the advance of every animator once
// a frame at the Animators stage (game time), the run reset and the --validate check of every
// "*.anim.json" (AnimControllers::CheckAll). Main thread.
#pragma once

namespace engine::Animation {

// Registers Animator for templates. Idempotent.
void Install();
// Advances every animator by `deltaTime` seconds of game time, raising their events.
void AdvanceAnimators(float deltaTime);
// Forgets the animators and the cached controllers.
void Reset();

}  // namespace engine::Animation
