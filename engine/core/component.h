// Component: a piece of data or behaviour attached to one scene object, which owns it. Components
// keep their order on the object. A type names itself with ENGINE_COMPONENT so that templates and
// error messages can speak of it, and may publish methods callable by name.
#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/method_table.h"

namespace engine {

class Object;
class Transform;

// Inside a class body: names the type for templates and logs. Leaves the access at public.
#define ENGINE_COMPONENT(Type)                           \
public:                                                  \
    static constexpr std::string_view StaticTypeName() { \
        return #Type;                                    \
    }                                                    \
    std::string_view TypeName() const override {         \
        return StaticTypeName();                         \
    }

class Component : public Handled {
public:
    virtual ~Component();

    Object& Owner() const { return *owner_; }
    Transform& GetTransform() const { return *transform_; }
    virtual std::string_view TypeName() const = 0;
    // Methods reachable by name; none unless the type publishes a table.
    virtual const MethodTable* Methods() const { return nullptr; }
    virtual bool IsBehaviour() const { return false; }

    // Marks this component for removal at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return destroying_; }

private:
    friend class Object;
    friend class World;
    Object* owner_ = nullptr;
    // The owner's, kept here so that the many placement reads in a frame need not visit the owner.
    Transform* transform_ = nullptr;
    bool destroying_ = false;
};

}  // namespace engine
