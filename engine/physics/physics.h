// Physics: ray casts, gravity and the collision matrix, and what the engine installer wires from
// here: the component types, the step (Step) at the Physics stage, the 3D pointer
// (PointerDispatch3D::Run, pointer_dispatch.h) at the WorldPointer stage, the "physics" project
// setting (ReadSettings) and the run reset (Reset). The step runs on the fixed physics clock:
// bodies move, then colliders whose layers collide are tested (broad phase, then exact shapes),
// dynamic bodies are pushed out of static and kinematic ones, and CollisionBegan reaches every
// enabled behaviour of both objects for each pair that started touching in that tick (a pair
// needs a Body on at least one side). Queries may run at any time on the main thread and see
// objects where they are now.
//
// Project settings, section "physics" of assets/ProjectSettings.json:
//   "physics": {
//     "gravity": [0, -9.81, 0],                  metres per second squared
//     "collisions": [["Player", "Enemy"], ...]   exactly these layer pairs collide, both ways
//   }
// Without "collisions" every layer collides with every layer; without "gravity" it is as above.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/json/json.h"

namespace engine {

class Collider;
class Object;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;  // surface normal at the point
    float distance = 0;
    Collider* collider = nullptr;
    Object* object = nullptr;  // the collider's object
};

namespace Physics {

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// Registers the collider and body components. Calling it again registers them again.
void Install();
// Forgets every collider and body, the 3D press and the settings read from the project.
void Reset();

// The nearest collider that the ray enters within maxDistance, among the enabled colliders on
// active objects whose layer is in layerMask (bit i = layer i). A ray that starts inside a
// collider does not hit that collider. Equal distances go to the collider enabled first.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kNoLimit,
                                  uint32_t layerMask = kAllLayers);
// Every such hit, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kNoLimit,
                                   uint32_t layerMask = kAllLayers);

// [SECTION] Settings (reset with the run, then read from the project settings)
Vec3 Gravity();
void SetGravity(Vec3 gravity);
bool LayersCollide(int layerA, int layerB);
void SetLayersCollide(int layerA, int layerB, bool collide);
// Reads the "physics" section; a bad value throws ContentError naming the file and place.
void ReadSettings(json::View section, const std::string& file);

// One physics tick of `dt` seconds: what the Physics stage runs, also for benchmarks.
void Step(float dt);

}  // namespace Physics
}  // namespace engine
