#include "engine/render/rendering.h"

#include "engine/render/camera.h"
#include "engine/render/materials.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/tracked_refs.h"
#include "engine/render/trail_effect.h"
#include "engine/scene/component_registry.h"

namespace engine::Rendering {
namespace {
struct ActiveLists {
    TrackedRefs<Renderer> renderers;
    // Flagged: the effects the particle step visits, those playing or with particles left. The
    // others would not change, and most effects (pooled, shown now and then) are idle.
    TrackedRefs<ParticleEffect> particles;
    TrackedRefs<TrailEffect> trails;
};
ActiveLists& lists() {
    static ActiveLists active;
    return active;
}

bool needsStep(const ParticleEffect& effect) {
    return effect.IsPlaying() || !effect.Particles().empty();
}

// Walks a copy, so that a step may switch effects on or off meanwhile. The copy's storage is kept
// (one per kind; the steps do not nest) and is as large as the list's, so that it grows only in
// the frames in which the list does: a copy sized to the entries alone would grow at each new peak
// of a list that has room to spare, and a steady frame would still allocate.
template <typename T, typename Fn>
void forEachLive(const std::vector<Ref<T>>& list, Fn&& fn) {
    static std::vector<Ref<T>> snapshot;
    snapshot.reserve(list.capacity());
    snapshot.assign(list.begin(), list.end());
    for (const Ref<T>& ref : snapshot) {
        if (T* item = ref.get()) {
            fn(*item);
        }
    }
}

void registerComponents() {
    Camera::Install();
    auto& registry = ComponentRegistry::Get();
    registry.Register<Renderer>()
        .Field("sharedMaterial", &Renderer::sharedMaterial)
        .Field("castShadows", &Renderer::castShadows);
    registry.Register<ModelRenderer>()
        .Inherit<Renderer>()
        .Field("parts", &ModelRenderer::parts)
        .Field("ringColor", &ModelRenderer::ringColor)
        .Field("ringRadius", &ModelRenderer::ringRadius)
        .Field("barVisible", &ModelRenderer::barVisible)
        .Field("barFill", &ModelRenderer::barFill)
        .Field("barColor", &ModelRenderer::barColor)
        .Field("barHeight", &ModelRenderer::barHeight)
        .Field("barWidth", &ModelRenderer::barWidth);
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
}

// Steps the flagged effects in the list's order, from a copy like forEachLive's, whose storage
// is as large as the list's so that it grows only when the list does.
void StepParticles(float deltaTime) {
    static std::vector<Ref<ParticleEffect>> busy;
    busy.clear();
    TrackedRefs<ParticleEffect>& particles = lists().particles;
    busy.reserve(particles.EntriesWithHoles().capacity());
    particles.CollectFlagged(busy);
    for (const Ref<ParticleEffect>& ref : busy) {
        ParticleEffect* effect = ref.get();
        if (effect != nullptr) {
            effect->Simulate(deltaTime);
        }
        if (effect == nullptr || !needsStep(*effect)) {
            particles.SetFlag(ref, false);
        }
    }
}

void SampleTrails(double now) {
    forEachLive(lists().trails.EntriesWithHoles(),
                [now](TrailEffect& trail) { trail.Sample(now); });
}

void Reset() {
    // The objects went without hooks: nothing would take them off the lists.
    lists() = ActiveLists{};
    Materials::ClearCache();
}

const std::vector<Ref<Renderer>>& ActiveRenderers() {
    return lists().renderers.Entries();
}
const std::vector<Ref<ParticleEffect>>& ActiveParticleEffects() {
    return lists().particles.Entries();
}
const std::vector<Ref<TrailEffect>>& ActiveTrails() {
    return lists().trails.Entries();
}

void Track(Renderer& renderer) {
    lists().renderers.Add(&renderer);
}
void Untrack(Renderer& renderer) {
    lists().renderers.Remove(&renderer);
}
void Track(ParticleEffect& effect) {
    lists().particles.Add(&effect);
    if (needsStep(effect)) {
        StepFromNow(effect);
    }
}
void Untrack(ParticleEffect& effect) {
    lists().particles.Remove(&effect);
}
void StepFromNow(ParticleEffect& effect) {
    lists().particles.SetFlag(&effect, true);
}
void Track(TrailEffect& trail) {
    lists().trails.Add(&trail);
}
void Untrack(TrailEffect& trail) {
    lists().trails.Remove(&trail);
}

}  // namespace engine::Rendering
