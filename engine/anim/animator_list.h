// Every animator that has been created, in creation order: the order in which the animation
// system advances them. Inside engine/anim; main thread, game time.
#pragma once

namespace engine {

class Animator;

namespace AnimatorList {
void Add(Animator& animator);
// An animator that goes away leaves an empty place, closed by the next AdvanceAll().
void Remove(Animator& animator);
// Advances every active and enabled animator; nothing moves when deltaTime is 0 (a paused
// game). Animators made by an event start next frame.
void AdvanceAll(float deltaTime);
void Reset();
}  // namespace AnimatorList

}  // namespace engine
