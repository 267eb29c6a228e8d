// The animation module: animators (engine/anim/animator.h) playing controllers
// (engine/anim/anim_controller.h), and value curves (engine/anim/curve.h). Install() registers
// the Animator type for templates, the system that advances animators once a frame at
// FrameStage::AgentsAndAnimation (game time), the reset that forgets animators and cached
// controllers, and the --validate check of every "*.anim.json". Main thread.
#pragma once

namespace engine::Animation {

// Idempotent.
void Install();

}  // namespace engine::Animation
