// How a particle effect emits: the shape particles start from (and the way they head), bursts at
// set times of its cycle, and the seeded random stream that makes every run of an effect the same.
// Plain data and pure functions; the simulation itself is in particle_effect.cpp.
//   shape: {"kind": "cone", "radius": 0.2, "angle": 30}   burst: {"time": 0, "count": 20}
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/fields.h"

namespace engine {

enum class ParticleShapeKind { Sphere, Cone };

struct ParticleShape {
    // Sphere: from inside the ball, heading outwards. Cone: from a disc of `radius` across the
    // local z axis, heading along +z and spreading out by up to `angle` degrees at the rim.
    ParticleShapeKind kind = ParticleShapeKind::Cone;
    float radius = 1;
    float angle = 25;
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of the effect's duration
    int count = 30;
};

// xorshift32: small, fast and the same on every platform.
class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    // Uniform in [0, 1).
    float Next01();

private:
    uint32_t state_;
};

struct EmissionStart {
    Vec3 position;   // in the effect's local space
    Vec3 direction;  // unit length, local space
};

EmissionStart SampleShape(const ParticleShape& shape, ParticleRandom& random);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleShapeKind, "sphere", "cone")

namespace engine {

template <>
struct FieldCodec<ParticleShape> {
    static void Read(json::View v, ParticleShape& out, const ReadContext& ctx);
    static void Copy(const ParticleShape& src, ParticleShape& dst, const CopyContext&) {
        dst = src;
    }
};

template <>
struct FieldCodec<ParticleBurst> {
    static void Read(json::View v, ParticleBurst& out, const ReadContext& ctx);
    static void Copy(const ParticleBurst& src, ParticleBurst& dst, const CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
