// Copying an object tree into the world (templates, or live objects used as templates).
#pragma once

#include <memory>

#include "engine/core/object.h"

namespace engine {

// A live copy of `original` and its whole subtree, named "<name>(Clone)". Registered fields of
// every component are copied; references between objects and components inside the copied tree
// point into the copy, references to anything outside stay as they are. Without a parent the copy
// is a top-level object at the original's world placement. With a parent, KeepWorld keeps the
// original's world placement; KeepLocal uses its local placement under the parent.
// Created()/Enabled() of the copy run before this returns. Throws EngineError when a component
// type is not registered (it could not be copied).
Object& Instantiate(const Object& original, Object* parent = nullptr,
                    Placement placement = Placement::KeepLocal);

// The same copy kept out of the world, as a template is: named as the original, at its local
// placement, nothing of it runs (no Created(), no Enabled()). For looking at what a template will
// be once instantiated (its layout, say) without starting it. Throws as Instantiate does.
std::unique_ptr<Object> CopyPrototype(const Object& original);
// The same, made a child of `parent`, itself outside the world.
Object& CopyPrototypeUnder(const Object& original, Object& parent);

}  // namespace engine
