#include "engine/render/rendering.h"

#include <algorithm>

#include "engine/render/materials.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/trail_effect.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/validate.h"
#include "engine/scene/component_registry.h"
#include "engine/time/clock.h"

namespace engine::Rendering {
namespace {
struct ActiveLists {
    std::vector<Ref<Renderer>> renderers;
    std::vector<Ref<ParticleEffect>> particles;
    std::vector<Ref<TrailEffect>> trails;
};
ActiveLists& lists() {
    static ActiveLists active;
    return active;
}

template <typename T>
void add(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(&item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) {
        list.push_back(ref);
    }
}

template <typename T>
void remove(std::vector<Ref<T>>& list, T& item) {
    std::erase(list, Ref<T>(&item));
}

// A copy, so that a step may switch effects on or off while the list is walked. The copy's
// storage is kept (one per kind; the steps do not nest), so that a steady frame allocates nothing.
template <typename T, typename Fn>
void forEachLive(const std::vector<Ref<T>>& list, Fn&& fn) {
    static std::vector<Ref<T>> snapshot;
    snapshot.assign(list.begin(), list.end());
    for (const Ref<T>& ref : snapshot) {
        if (T* item = ref.get()) {
            fn(*item);
        }
    }
}

void registerComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<Renderer>()
        .Field("sharedMaterial", &Renderer::sharedMaterial)
        .Field("castShadows", &Renderer::castShadows);
    registry.Register<ModelRenderer>().Inherit<Renderer>().Field("parts", &ModelRenderer::parts);
    registry.Register<ParticleEffect>()
        .Inherit<Renderer>()
        .Field("duration", &ParticleEffect::duration)
        .Field("looping", &ParticleEffect::looping)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("startLifetime", &ParticleEffect::startLifetime)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("emissionRate", &ParticleEffect::emissionRate)
        .Field("bursts", &ParticleEffect::bursts)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("shape", &ParticleEffect::shape)
        .Field("gravityModifier", &ParticleEffect::gravityModifier)
        .Field("randomSeed", &ParticleEffect::randomSeed);
    registry.Register<TrailEffect>()
        .Inherit<Renderer>()
        .Field("time", &TrailEffect::time)
        .Field("width", &TrailEffect::width)
        .Field("minVertexDistance", &TrailEffect::minVertexDistance)
        .Field("emitting", &TrailEffect::emitting);
}
}  // namespace

void Install() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    registerComponents();
    FrameLoop::AddSystem(FrameStage::AgentsAndAnimation, "render.particles", [] {
        const float step = Time::DeltaTime();
        forEachLive(lists().particles, [step](ParticleEffect& effect) { effect.Simulate(step); });
    });
    FrameLoop::AddSystem(FrameStage::Render, "render.trails", [] {
        const double now = Time::GameTime();
        forEachLive(lists().trails, [now](TrailEffect& trail) { trail.Sample(now); });
    });
    Runtime::OnReset("render", [] {
        // The objects went without hooks: nothing would take them off the lists.
        lists() = ActiveLists{};
        Materials::ClearCache();
    });
    Runtime::AddContentCheck("render.materials", [] { return Materials::CheckAll(); });
}

const std::vector<Ref<Renderer>>& ActiveRenderers() {
    return lists().renderers;
}
const std::vector<Ref<ParticleEffect>>& ActiveParticleEffects() {
    return lists().particles;
}
const std::vector<Ref<TrailEffect>>& ActiveTrails() {
    return lists().trails;
}

void Track(Renderer& renderer) {
    add(lists().renderers, renderer);
}
void Untrack(Renderer& renderer) {
    remove(lists().renderers, renderer);
}
void Track(ParticleEffect& effect) {
    add(lists().particles, effect);
}
void Untrack(ParticleEffect& effect) {
    remove(lists().particles, effect);
}
void Track(TrailEffect& trail) {
    add(lists().trails, trail);
}
void Untrack(TrailEffect& trail) {
    remove(lists().trails, trail);
}

}  // namespace engine::Rendering
