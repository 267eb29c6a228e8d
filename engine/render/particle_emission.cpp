/*
 * Picks where a particle starts and which way it heads, and reads shapes and bursts from JSON.
 * SampleShape draws its numbers from the caller's ParticleRandom and so moves that stream on: the
 * number and order of draws decide what later particles get. Both codecs pass a callback to
 * readObject, which walks the members and fails on a key the callback does not claim.
 */
#include "engine/render/particle_emission.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The state must not be zero, since shifts and xors would keep it there; the constructor replaces
// a zero seed. The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and
// rounding never yields 1.
float ParticleRandom::Next01() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

EmissionStart SampleShape(const ParticleShape& shape, ParticleRandom& random) {
    const float radius = std::max(0.0f, shape.radius);
    if (shape.kind == ParticleShapeKind::Sphere) {
        // A uniform direction, then a distance that fills the ball evenly.
        float z = random.Next01() * 2 - 1;
        float around = random.Next01() * 2 * kPi;
        float ring = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 direction{ring * std::cos(around), ring * std::sin(around), z};
        // Volume grows with the cube of the distance, hence the cube root: a draw of 0.125 lands
        // at half the radius, which encloses an eighth of the ball.
        float distance = radius * std::cbrt(random.Next01());
        return {direction * distance, direction};
    }
    float around = random.Next01() * 2 * kPi;
    float fromCentre = std::sqrt(random.Next01());  // 0..1 of the radius, even over the disc
    Vec3 radial{std::cos(around), std::sin(around), 0};
    // The tilt grows from the centre to the rim: with angle 30, a start halfway out leans 15
    // degrees.
    float tilt = Clamp(shape.angle, 0.0f, 90.0f) * kDegToRad * fromCentre;
    Vec3 direction = radial * std::sin(tilt) + Vec3::Forward() * std::cos(tilt);
    return {radial * (radius * fromCentre), direction};
}

namespace {
template <typename Fields>
void readObject(json::View v, const ReadContext& ctx, const char* what, const char* known,
                Fields&& readField) {
    if (!v.IsObject()) {
        ctx.Fail(std::string("expected ") + what + ", found " + KindName(v.GetKind()));
    }
    // Members absent from the JSON are not touched, so they keep the value the caller's object
    // already had.
    v.ForEachMember([&](std::string_view key, json::View value) {
        ReadContext at = ctx.At(key);
        if (!readField(key, value, at)) {
            at.Fail(std::string("unknown field (") + known + ")");
        }
    });
}
}  // namespace

void FieldCodec<ParticleShape>::Read(json::View v, ParticleShape& out, const ReadContext& ctx) {
    readObject(v, ctx, "a shape object", "kind, radius, angle",
               [&](std::string_view key, json::View value, const ReadContext& at) {
                   if (key == "kind") {
                       FieldCodec<ParticleShapeKind>::Read(value, out.kind, at);
                   } else if (key == "radius") {
                       FieldCodec<float>::Read(value, out.radius, at);
                   } else if (key == "angle") {
                       FieldCodec<float>::Read(value, out.angle, at);
                   } else {
                       return false;
                   }
                   return true;
               });
}

void FieldCodec<ParticleBurst>::Read(json::View v, ParticleBurst& out, const ReadContext& ctx) {
    readObject(v, ctx, "a burst object", "time, count",
               [&](std::string_view key, json::View value, const ReadContext& at) {
                   if (key == "time") {
                       FieldCodec<float>::Read(value, out.time, at);
                   } else if (key == "count") {
                       FieldCodec<int>::Read(value, out.count, at);
                   } else {
                       return false;
                   }
                   return true;
               });
}

}  // namespace engine
