#include "engine/anim/animation.h"

#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_list.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace engine {
namespace {
constexpr size_t kPrefetchAhead = 8;
// What Advance() reads lies in an animator's first bytes (see the order of its fields).
constexpr uintptr_t kHotBytes = 176;
constexpr uintptr_t kCacheLine = 64;

struct Animators {
    // In creation order; null where an animator went away since the last advance.
    std::vector<Animator*> list;
    bool hasHoles = false;
};
// Never destroyed: animators held by other statics may go away after it at exit.
Animators& animators() {
    static auto* all = new Animators();
    return *all;
}
}  // namespace

namespace AnimatorList {

void Add(Animator& animator) {
    auto& all = animators();
    animator.listIndex_ = all.list.size();
    all.list.push_back(&animator);
}

void Remove(Animator& animator) {
    if (animator.listIndex_ == Animator::kNotListed) {
        return;
    }
    auto& all = animators();
    all.list[animator.listIndex_] = nullptr;
    all.hasHoles = true;
    animator.listIndex_ = Animator::kNotListed;
}

void AdvanceAll(float deltaTime) {
    if (deltaTime <= 0) {
        return;
    }
    auto& all = animators();
    auto& list = all.list;
    // By index up to the count at the start: events may make new animators, which wait.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Animators lie all over the heap and are visited once a frame: ask for the ones a few
        // steps on while this one advances.
        if (i + kPrefetchAhead < count) {
            if (const Animator* ahead = list[i + kPrefetchAhead]) {
                const uintptr_t start = reinterpret_cast<uintptr_t>(ahead);
                for (uintptr_t line = start & ~(kCacheLine - 1); line < start + kHotBytes;
                     line += kCacheLine) {
                    __builtin_prefetch(reinterpret_cast<const void*>(line));
                }
            }
        }
        Animator* animator = list[i];
        if (animator != nullptr && animator->GetsTicks()) {
            animator->Advance(deltaTime);
        }
    }
    if (all.hasHoles) {
        size_t kept = 0;
        for (Animator* animator : list) {
            if (animator != nullptr) {
                animator->listIndex_ = kept;
                list[kept++] = animator;
            }
        }
        list.resize(kept);
        all.hasHoles = false;
    }
}

void Reset() {
    auto& all = animators();
    for (Animator* animator : all.list) {
        if (animator != nullptr) {
            animator->listIndex_ = Animator::kNotListed;
        }
    }
    all.list.clear();
    all.hasHoles = false;
}

}  // namespace AnimatorList

namespace Animation {

void Install() {
    ComponentRegistry::Get()
        .Register<Animator>()
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
}

void AdvanceAnimators(float deltaTime) {
    AnimatorList::AdvanceAll(deltaTime);
}

void Reset() {
    AnimatorList::Reset();
    AnimControllers::Reset();
}

}  // namespace Animation
}  // namespace engine
