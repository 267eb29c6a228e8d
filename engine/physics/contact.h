// What a behaviour is told when a collider of its object starts touching another collider
// (Behaviour::CollisionBegan). Filled by the physics step, once per physics tick in which the pair
// starts touching; valid only during the call.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider;
class Object;

struct Contact {
    Collider* self = nullptr;       // the collider of the object being told
    Collider* other = nullptr;      // the collider it touched
    Object* otherObject = nullptr;  // the object that carries `other`
    Vec3 point;                     // world space, in the middle of the overlap
    Vec3 normal;                    // unit, world space, pointing from `other` toward `self`
};

}  // namespace engine
