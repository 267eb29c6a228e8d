#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/rendering.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
// Shorter cycles would take a great many passes over one frame's step.
constexpr float kShortestCycle = 0.01f;
}  // namespace

template <typename Fn>
void ParticleEffect::forEachEffect(Scope scope, Fn&& fn) {
    if (scope == Scope::OwnOnly) {
        fn(*this);
        return;
    }
    // A walk rather than GetComponentsInChildren: no list is made for each pooled effect shown.
    // The steps only set the effects' own state, so the tree does not change under the walk.
    auto visit = [&fn](const Object& object, auto& self) -> void {
        for (const auto& component : object.Components()) {
            if (auto* effect = dynamic_cast<ParticleEffect*>(component.get())) {
                fn(*effect);
            }
        }
        for (const Object* child : object.GetTransform().Children()) {
            self(*child, self);
        }
    };
    visit(Owner(), visit);
}

void ParticleEffect::Play(Scope scope) {
    forEachEffect(scope, [](ParticleEffect& effect) {
        if (effect.playing_) {
            return;
        }
        if (effect.seededWith_ != effect.randomSeed) {
            effect.random_ = ParticleRandom(static_cast<uint32_t>(effect.randomSeed));
            effect.seededWith_ = effect.randomSeed;
        }
        effect.playing_ = true;
        effect.time_ = 0;
        effect.emissionCarry_ = 0;
        Rendering::StepFromNow(effect);
    });
}

void ParticleEffect::Stop(Scope scope) {
    forEachEffect(scope, [](ParticleEffect& effect) { effect.playing_ = false; });
}

void ParticleEffect::Clear(Scope scope) {
    forEachEffect(scope, [](ParticleEffect& effect) { effect.particles_.clear(); });
}

bool ParticleEffect::IsAlive(Scope scope) const {
    // An inactive effect is not simulated, so it would never die: it does not count.
    auto alive = [](const ParticleEffect& effect) {
        return effect.IsActiveAndEnabled() && (effect.playing_ || !effect.particles_.empty());
    };
    if (scope == Scope::OwnOnly) {
        return alive(*this);
    }
    auto effects = Owner().GetComponentsInChildren<ParticleEffect>(engine::Inactive::Include);
    return std::any_of(effects.begin(), effects.end(),
                       [&](const ParticleEffect* effect) { return alive(*effect); });
}

void ParticleEffect::Simulate(float deltaTime) {
    if (deltaTime <= 0) {
        return;
    }
    const float fall = kGravity * gravityModifier * deltaTime;
    for (Particle& p : particles_) {
        p.age += deltaTime;
        p.velocity.y -= fall;
        p.position += p.velocity * deltaTime;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_) {
        emitOver(deltaTime);
    }
}

void ParticleEffect::emitOver(float deltaTime) {
    const float cycle = std::max(duration, kShortestCycle);
    auto emitBetween = [this](float from, float to) {
        for (const ParticleBurst& burst : bursts) {
            if (burst.time >= from && burst.time < to) {
                emit(burst.count);
            }
        }
        emissionCarry_ += std::max(0.0f, emissionRate) * (to - from);
        const float whole = std::floor(emissionCarry_);
        emissionCarry_ -= whole;
        emit(static_cast<int>(whole));
    };
    float remaining = deltaTime;
    // A step that crosses the end of a cycle finishes it, then (looping) goes on into the next
    // one, whose early bursts fire too. Cycles are never shorter than kShortestCycle, so this
    // ends after a few passes.
    while (true) {
        const float from = time_;
        const float end = from + remaining;
        if (end < cycle) {
            emitBetween(from, end);
            time_ = end;
            return;
        }
        emitBetween(from, cycle);
        remaining = end - cycle;
        if (!looping) {
            playing_ = false;
            time_ = cycle;
            return;
        }
        time_ = 0;
    }
}

void ParticleEffect::emit(int count) {
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) {
        return;
    }
    const size_t needed = particles_.size() + static_cast<size_t>(count);
    if (needed > particles_.capacity()) {
        // Doubling, but never past the cap: an effect reaches the most it can hold with one
        // allocation instead of growing by doubling again when it fills up.
        particles_.reserve(std::min(static_cast<size_t>(maxParticles),
                                    std::max(needed, 2 * particles_.capacity())));
    }
    const Transform& placement = GetTransform();
    const Mat4 toWorld = placement.LocalToWorld();
    const Quat rotation = placement.Rotation();
    for (int i = 0; i < count; ++i) {
        EmissionStart start = SampleShape(shape, random_);
        Particle p;
        p.position = toWorld.TransformPoint(start.position);
        p.velocity = rotation * start.direction * startSpeed;
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEffect::RendererEnabled() {
    Rendering::Track(*this);
    if (playOnAwake) {
        Play(Scope::OwnOnly);
    }
}

void ParticleEffect::RendererDisabled() {
    Rendering::Untrack(*this);
    playing_ = false;
    particles_.clear();
}

}  // namespace engine
