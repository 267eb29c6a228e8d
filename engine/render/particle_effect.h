// ParticleEffect: an emitter and its particles, simulated on the CPU so that the GL renderer can
// draw them and tests can check them. Particles live in world space: they stay where they were
// emitted when the object moves on. The simulation runs on game time (it stands still at time
// scale 0), one step per frame at the Particles stage, and is deterministic: the same
// seed and the same frames give the same particles. Main thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/particle_emission.h"
#include "engine/render/renderer.h"

namespace engine {

struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;  // units per second
    float age = 0;  // seconds since emitted
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleEffect : public Renderer {
    ENGINE_COMPONENT(ParticleEffect)
    ParticleEffect() { castShadows = false; }

    // [SECTION] Template fields
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;  // plays each time the effect becomes active
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float emissionRate = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape;
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    int randomSeed = 1;

    // [SECTION] Playing
    // With children: this effect and every effect on objects below it (inactive ones too). Play
    // starts a stopped effect from the start of its cycle and leaves a playing one alone; Stop
    // ends emission and lets the particles live out; Clear removes the particles.
    enum class Scope { WithChildren, OwnOnly };
    void Play(Scope scope = Scope::WithChildren);
    void Stop(Scope scope = Scope::WithChildren);
    void Clear(Scope scope = Scope::WithChildren);
    // Emitting: from Play until Stop, or until the end of the duration when not looping.
    bool IsPlaying() const { return playing_; }
    // Playing or with particles left (with children: or any effect below it is).
    bool IsAlive(Scope scope = Scope::WithChildren) const;
    // Seconds into the current cycle.
    float PlaybackTime() const { return time_; }

    const std::vector<Particle>& Particles() const { return particles_; }
    // Room for maxParticles now, so that playing allocates nothing later: for effects that may
    // first play in the middle of a busy frame.
    void ReserveAll() { particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0))); }

    // One step of `deltaTime` seconds: particles age, fall and move, the expired leave, then new
    // ones are emitted. The frame's particle system calls it; tests may too.
    void Simulate(float deltaTime);

    std::string_view DefaultShaderName() const override { return "Particles/Additive"; }

private:
    void RendererEnabled() override;
    void RendererDisabled() override;
    template <typename Fn>
    void forEachEffect(Scope scope, Fn&& fn);
    void emitOver(float deltaTime);
    void emit(int count);

    bool playing_ = false;
    float time_ = 0;
    float emissionCarry_ = 0;  // part of a particle owed by the emission rate
    std::vector<Particle> particles_;
    ParticleRandom random_{1};
    // The stream restarts when Play finds the seed changed since it was last taken.
    std::optional<int> seededWith_;
};

}  // namespace engine
