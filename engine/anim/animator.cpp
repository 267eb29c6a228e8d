/*
 * Runs one object's clip clock and calls methods by name as the clock passes event times.
 * Controller() is the gate: SetInteger(), CurrentState() and Advance() call it first, so a newly
 * written path is loaded before the state is used. Both a load and a changed parameter go through
 * enterState(), which rewinds the clock and bumps stateSerial_. Advance() moves the clock and
 * hands each covered stretch to raiseEvents(), which uses that serial to notice when an event has
 * switched the state.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animator_list.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/routine/calls_by_name.h"

namespace engine {

const AnimController* Animator::Controller() {
    // The text is compared only after a write: most frames read the controller and nothing else.
    if (controller.Writes() == seenPathWrites_) {
        return controller_;
    }
    seenPathWrites_ = controller.Writes();
    // Writing the same path again moves the count but not the text, so the running clip isn't
    // restarted.
    if (controller.Text() != loadedPath_) {
        loadedPath_ = controller.Text();
        controller_ = controller.empty() ? nullptr : AnimControllers::Load(loadedPath_);
        // The old state belongs to the previous controller and must not outlive the switch, even
        // when the new load gives null.
        state_ = nullptr;
        if (controller_ != nullptr) {
            // A controller without a state for the starting value simply waits for a new value.
            enterState(GetInteger(controller_->parameter), false);
        }
    }
    return controller_;
}

void Animator::SetInteger(std::string_view name, int value) {
    const AnimController* loaded = Controller();
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        it = parameters_.emplace(std::string(name), 0).first;
    }
    // A new parameter was just created as 0, so a first write of 0 is no change: loading already
    // entered the state for 0. The value is stored even with no controller, and a later load
    // starts from it.
    const bool changed = it->second != value;
    it->second = value;
    if (loaded == nullptr) {
        return;
    }
    if (name != loaded->parameter) {
        Log::Error(Str(loaded->file, ": no parameter \"", name, "\" (the controller's is \"",
                       loaded->parameter, "\"); Animator on \"", Owner().Name(), "\""));
        return;
    }
    if (changed) {
        enterState(value, true);
    }
}

int Animator::GetInteger(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? 0 : it->second;
}

const AnimState* Animator::CurrentState() {
    Controller();
    return state_;
}

float Animator::NormalizedTime() const {
    return state_ != nullptr ? clipTime_ / state_->length : 0.0f;
}

void Animator::enterState(int value, bool reportMissing) {
    state_ = controller_->Find(value);
    clipTime_ = 0;
    passes_ = 0;
    passStarted_ = state_ != nullptr;
    ++stateSerial_;
    if (state_ == nullptr && reportMissing) {
        Log::Error(Str(controller_->file, ": no state for ", controller_->parameter, " = ", value,
                       "; Animator on \"", Owner().Name(), "\" plays nothing"));
    }
}

void Animator::Advance(float deltaTime) {
    if (Controller() == nullptr || state_ == nullptr) {
        return;
    }
    float step = deltaTime * std::max(0.0f, speed) * state_->speed;
    const float length = state_->length;
    while (true) {
        const bool started = passStarted_;
        passStarted_ = false;
        const float from = clipTime_;
        const float end = from + step;
        // A looping clip that lands exactly on its end also wraps, so its end events and the next
        // pass's time-0 events come in the same call. With length 1, position 0.9 and step 0.3,
        // this raises (0.9, 1], then [0, 0.2].
        if (!state_->loop || end < length) {
            // The position is stored before the events run, so that a state entered by an event
            // keeps its own rewind to 0.
            clipTime_ = std::min(end, length);
            raiseEvents(from, clipTime_, started);
            return;
        }
        // A looping clip ends its pass (events up to its very end) and starts the next one.
        clipTime_ = length;
        if (!raiseEvents(from, length, started)) {
            return;
        }
        step = end - length;
        clipTime_ = 0;
        ++passes_;
        passStarted_ = true;
    }
}

bool Animator::raiseEvents(float from, float to, bool passStarted) {
    // An event may destroy this animator, so alive() must be tested before any member is read
    // again. The serial also catches a switch away and back, which comparing state_ would miss.
    const Ref<Animator> self(this);
    const uint64_t serial = stateSerial_;
    const AnimState& state = *state_;
    for (const AnimEvent& event : state.events) {
        if (event.time > to) {
            break;
        }
        // An event exactly at `from` was covered by the previous stretch, unless the pass has just
        // begun.
        if (event.time < from || (event.time == from && !passStarted)) {
            continue;
        }
        if (CallByName(Owner(), event.method, event.arg) == 0) {
            Log::Error(Str(controller_->file, ": event \"", event.method, "\" of state ",
                           state.value, " (", state.clip, "): no component of \"", Owner().Name(),
                           "\" publishes it"));
        }
        if (!self.alive() || stateSerial_ != serial || !IsActiveAndEnabled() ||
            Owner().IsDestroying()) {
            return false;
        }
    }
    return true;
}

void Animator::Created() {
    AnimatorList::Add(*this);
}

Animator::~Animator() {
    AnimatorList::Remove(*this);
}

}  // namespace engine
