// Gravity and the collision matrix: run state, back to their defaults at each reset.
#include <array>

#include "engine/core/error.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine::Physics {
namespace {

constexpr Vec3 kStandardGravity{0, -9.81f, 0};

struct Settings {
    Vec3 gravity = kStandardGravity;
    // Row a, bit b: layers a and b collide. Kept symmetric.
    std::array<uint32_t, Layers::kCount> collides;
    // Fills every row, because std::array would otherwise leave the masks indeterminate.
    Settings() { collides.fill(kAllLayers); }
};

// Built on the first call, so code that runs during static initialisation can already ask for the
// settings.
Settings& settings() {
    static Settings s;
    return s;
}

// Guards both uses of a layer number, as a row index and as a shift count: out of range, either
// would be undefined behaviour.
bool validLayer(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

Vec3 readGravity(json::View v, const std::string& file) {
    const std::string where = "/physics/gravity";
    if (!v.IsArray() || v.Size() != 3) {
        throw ContentError(file, where, "expected a list of 3 numbers");
    }
    float f[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].IsNumber()) {
            throw ContentError(file, where + "/" + std::to_string(i), "expected a number");
        }
        f[i] = static_cast<float>(v[i].AsDouble());
    }
    return {f[0], f[1], f[2]};
}

// The list replaces the whole matrix: rows start at zero, so a pair that is not listed does not
// collide, and an empty list turns all collisions off. If the two names give layers 3 and 5, bit 5
// of row 3 and bit 3 of row 5 are set. A layer collides with itself only when it is paired with
// itself, and a repeated pair changes nothing.
std::array<uint32_t, Layers::kCount> readCollisions(json::View v, const std::string& file) {
    const std::string where = "/physics/collisions";
    if (!v.IsArray()) {
        throw ContentError(file, where, "expected a list of layer pairs");
    }
    std::array<uint32_t, Layers::kCount> rows{};
    for (size_t i = 0; i < v.Size(); ++i) {
        std::string at = where + "/" + std::to_string(i);
        json::View pair = v[i];
        if (!pair.IsArray() || pair.Size() != 2) {
            throw ContentError(file, at,
                               "expected a pair of layer names, like [\"Player\", \"Enemy\"]");
        }
        int layers[2];
        for (size_t k = 0; k < 2; ++k) {
            if (!pair[k].IsString()) {
                throw ContentError(file, at + "/" + std::to_string(k), "expected a layer name");
            }
            layers[k] = Layers::NameToLayer(pair[k].AsString());
            // Must come before the rows are written, since the number is used there as an index.
            // The path names the exact entry: /physics/collisions/2/1 is the second name of the
            // third pair.
            if (layers[k] < 0) {
                throw ContentError(file, at + "/" + std::to_string(k),
                                   "unknown layer \"" + pair[k].AsString() + "\"");
            }
        }
        rows[layers[0]] |= 1u << layers[1];
        rows[layers[1]] |= 1u << layers[0];
    }
    return rows;
}

}  // namespace

Vec3 Gravity() {
    return settings().gravity;
}

// Step reads gravity once, before it moves the bodies, so a change made by a CollisionBegan
// handler counts from the next step.
void SetGravity(Vec3 gravity) {
    settings().gravity = gravity;
}

bool LayersCollide(int layerA, int layerB) {
    // The range checks come first and short-circuit the lookup. One row is enough to answer,
    // because the matrix is symmetric.
    return validLayer(layerA) && validLayer(layerB) &&
           ((settings().collides[layerA] >> layerB) & 1u) != 0;
}

uint32_t LayersCollidingWith(int layer) {
    return validLayer(layer) ? settings().collides[layer] : 0;
}

// The physics tick copies the masks into its layer filters before it looks for pairs, so a change
// made by a collision handler shows in the next tick. A layer out of range leaves the matrix as it
// was.
void SetLayersCollide(int layerA, int layerB, bool collide) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        return;
    }
    auto& rows = settings().collides;
    if (collide) {
        // Both rows are written, or the answer would depend on the order in which the two layers
        // are given.
        rows[layerA] |= 1u << layerB;
        rows[layerB] |= 1u << layerA;
    } else {
        rows[layerA] &= ~(1u << layerB);
        rows[layerB] &= ~(1u << layerA);
    }
}

void ReadSettings(json::View section, const std::string& file) {
    if (!section.IsObject()) {
        throw ContentError(file, "/physics",
                           "expected an object with \"gravity\" and \"collisions\"");
    }
    // Read everything first, so that a bad file changes nothing.
    Settings read = settings();
    // The copy begins with the current settings, so a key absent from the section keeps its value.
    // An error thrown for any member leaves before the copy is stored.
    section.ForEachMember([&](std::string_view key, json::View value) {
        if (key == "gravity") {
            read.gravity = readGravity(value, file);
        } else if (key == "collisions") {
            read.collides = readCollisions(value, file);
        } else {
            throw ContentError(file, "/physics/" + std::string(key),
                               "unknown physics setting (gravity, collisions)");
        }
    });
    settings() = read;
}

void ResetSettings() {
    settings() = Settings{};
}

}  // namespace engine::Physics
