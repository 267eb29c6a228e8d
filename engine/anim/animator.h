// Animator: plays an animation controller (engine/anim/anim_controller.h) on its object. The game
// writes integer parameters; the controller's parameter selects the state. The animation system
// (engine/anim/animation.h) advances every active animator once a frame on game time and raises
// the events of its clip, which call published methods on the object's components. The renderer
// poses models from CurrentState() and NormalizedTime().
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/anim_controller.h"
#include "engine/anim/animator_list.h"
#include "engine/anim/controller_path.h"
#include "engine/core/behaviour.h"

namespace engine {

class Animator : public Behaviour {
    ENGINE_COMPONENT(Animator)

    // [SECTION] Settings (template fields by these names)
    // Resource path of the controller, without ".anim.json": "Unit/Anim/Melee". Loaded when first
    // needed; changing it loads the new one and starts the state of the current parameter value.
    ControllerPath controller;
    // Multiplies every state's speed; 0 pauses the animator, negative counts as 0.
    float speed = 1;

    // [SECTION] Parameters
    // A new value of the controller's parameter switches to its state at once and starts its clip
    // from the beginning; writing the value it already has changes nothing. A value with no state
    // is logged and leaves the animator in no state. Parameters start at 0.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // [SECTION] Playback
    // The state being played; null before a controller is loaded or when there is none.
    const AnimState* CurrentState();
    // Clip seconds since the state began, speeds applied; keeps growing across loops.
    float StateTime() const { return static_cast<float>(passes_ * lengthOfState() + clipTime_); }
    // How far through the clip: 0 to 1 (a looping clip starts again at 0, a held one stays at 1).
    float NormalizedTime() const;
    // The loaded controller, loading it if needed; null when there is none or it failed to load.
    const AnimController* Controller();

    // Moves the clip on by `deltaTime` seconds of game time and raises the events passed on the
    // way (the animation system calls it). Stops early when an event switches the state or turns
    // the animator off.
    void Advance(float deltaTime);

    void Created() override;
    ~Animator() override;

private:
    friend void AnimatorList::Add(Animator&);
    friend void AnimatorList::Remove(Animator&);
    friend void AnimatorList::AdvanceAll(float);
    friend void AnimatorList::Reset();
    static constexpr size_t kNotListed = static_cast<size_t>(-1);

    void enterState(int value, bool reportMissing);
    double lengthOfState() const { return state_ != nullptr ? state_->length : 0.0; }
    // Events with times in (from, to] of the current pass; [from, to] right after the pass began.
    // False when an event switched the state or the animator stopped playing.
    bool raiseEvents(float from, float to, bool passStarted);

    // What Advance() reads every frame comes first, next to the settings, so that it shares as
    // few cache lines as it can; the loaded path is only read after the controller's path was
    // written, the parameters only when the game writes one.
    uint64_t seenPathWrites_ = ~uint64_t{0};  // controller.Writes() when last looked at
    const AnimController* controller_ = nullptr;
    const AnimState* state_ = nullptr;
    float clipTime_ = 0;             // position in the current pass, 0 to length
    bool passStarted_ = false;       // the pass has begun and its time-0 events are still due
    int64_t passes_ = 0;             // completed passes of a looping clip
    uint64_t stateSerial_ = 0;       // counts state entries, to notice a switch made by an event
    size_t listIndex_ = kNotListed;  // place in the animation system's list
    std::string loadedPath_;         // the path controller_ was loaded from
    std::map<std::string, int, std::less<>> parameters_;
};

}  // namespace engine
