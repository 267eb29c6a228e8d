#include "engine/anim/animation.h"

#include <algorithm>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_list.h"
#include "engine/core/object.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/validate.h"
#include "engine/scene/component_registry.h"
#include "engine/time/clock.h"

namespace engine {
namespace {
std::vector<Ref<Animator>>& animators() {
    static std::vector<Ref<Animator>> list;
    return list;
}
}  // namespace

namespace AnimatorList {

void Add(Animator& animator) {
    animators().emplace_back(&animator);
}

void AdvanceAll(float deltaTime) {
    if (deltaTime <= 0) {
        return;
    }
    auto& list = animators();
    // By index up to the count at the start: events may make new animators, which wait.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = list[i].get();
        if (animator != nullptr && animator->IsActiveAndEnabled() && !animator->IsDestroying() &&
            !animator->Owner().IsDestroying()) {
            animator->Advance(deltaTime);
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Ref<Animator>& ref) { return !ref.alive(); }),
               list.end());
}

void Reset() {
    animators().clear();
}

}  // namespace AnimatorList

namespace Animation {

void Install() {
    ComponentRegistry::Get()
        .Register<Animator>()
        .ResourcePathField("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
    FrameLoop::AddSystem(FrameStage::AgentsAndAnimation, "animation.animators",
                         [] { AnimatorList::AdvanceAll(Time::DeltaTime()); });
    Runtime::OnReset("animation", [] {
        AnimatorList::Reset();
        AnimControllers::Reset();
    });
    Runtime::AddContentCheck("animation.controllers", [] { return AnimControllers::CheckAll(); });
}

}  // namespace Animation
}  // namespace engine
