/*
 * Keeps a tree of objects consistent: parent and child links, the activity derived from them, and
 * the attached components. Templates and live objects share this code, but only live ones involve
 * the World, which handles their activation, destruction and list of roots. A change of activity
 * flows from parent to children and ends in the flag on each behaviour.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

std::unique_ptr<Object> Object::CreatePrototype(std::string name) {
    return std::unique_ptr<Object>(new Object(std::move(name)));
}

Object& Object::CreatePrototypeChild(std::string name) {
    auto child = CreatePrototype(std::move(name));
    Object& raw = *child;
    raw.transform_.parent_ = this;
    raw.activeInHierarchy_ = activeInHierarchy_ && raw.activeSelf_;
    // The transform's list only points at the child; ownedChildren_ below holds it alive.
    transform_.children_.push_back(&raw);
    ownedChildren_.push_back(std::move(child));
    return raw;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // An object without a parent counts as having an active one, so its own flag alone decides.
    bool parentActive = transform_.parent_ ? transform_.parent_->activeInHierarchy_ : true;
    if (live_) {
        World::Get().ActivationChanged(*this, parentActive);
    } else {
        updateActiveInHierarchy(parentActive);
    }
}

// Sets this object before its children, because each child needs the finished value. A child
// switched off itself stays inactive when its parent turns on.
void Object::updateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    refreshBehavioursActivity();
    for (Object* child : transform_.children_) {
        child->updateActiveInHierarchy(activeInHierarchy_);
    }
}

void Object::refreshBehavioursActivity() {
    for (const auto& c : components_) {
        if (c->IsBehaviour()) {
            auto& b = static_cast<Behaviour&>(*c);
            b.activeAndEnabled_ = b.enabled_ && activeInHierarchy_;
        }
    }
}

void Object::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Object* child : transform_.children_) {
        child->SetLayerRecursively(layer);
    }
}

Object* Object::Root() {
    Object* o = this;
    while (o->transform_.parent_ != nullptr) {
        o = o->transform_.parent_;
    }
    return o;
}

// The mark goes on the root, so it covers the whole tree, and IsPersistent asks the current root.
void Object::SetPersistent() {
    Root()->persistent_ = true;
}

bool Object::IsPersistent() const {
    return const_cast<Object*>(this)->Root()->persistent_;
}

void Object::Destroy() {
    if (!live_) {
        Log::Error(Str("cannot destroy template object \"", name_, "\"; copy it first"));
        return;
    }
    // A repeated request during destruction is ignored, so the object is not queued again.
    if (destroying_) {
        return;
    }
    World::Get().QueueDestroy(*this);
}

void Object::SetParent(Object* parent, Placement placement) {
    const bool keepWorldPlacement = placement == Placement::KeepWorld;
    if (parent == transform_.parent_) {
        return;
    }
    if (!live_ || (parent != nullptr && !parent->live_)) {
        Log::Error(Str("cannot move \"", name_, "\": only live objects can be re-parented"));
        return;
    }
    // Walks up from the new parent. Meeting this object there would mean closing the tree into a
    // loop, on which Root would never end.
    for (Object* p = parent; p != nullptr; p = p->transform_.parent_) {
        if (p == this) {
            Log::Error(Str("cannot move \"", name_, "\" under its own descendant"));
            return;
        }
    }
    // Read before the links change, since world placement depends on the old parent.
    Vec3 worldPosition = transform_.Position();
    Quat worldRotation = transform_.Rotation();
    Vec3 worldScale = transform_.LossyScale();

    World& world = World::Get();
    if (transform_.parent_ != nullptr) {
        auto& siblings = transform_.parent_->transform_.children_;
        // Relies on each child being in its parent's list. Erasing keeps the order of the other
        // siblings; the moved object goes last under its new parent.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        world.DetachRoot(*this);
    }
    transform_.parent_ = parent;
    if (parent != nullptr) {
        parent->transform_.children_.push_back(this);
    } else {
        world.AttachRoot(*this);
    }
    transform_.noteMove();

    if (keepWorldPlacement) {
        transform_.SetWorldPlacement(worldPosition, worldRotation, worldScale);
    }
    // Comes after relinking, because the new parent may differ in activity from the old one.
    world.ActivationChanged(*this, parent ? parent->activeInHierarchy_ : true);
}

// With several components of one type, the first attached wins.
Component* Object::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->TypeName() == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

int Object::ComponentIndex(const Component& component) const {
    for (size_t i = 0; i < components_.size(); ++i) {
        // Compares addresses, so an equal component elsewhere does not match.
        if (components_[i].get() == &component) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    Component& raw = *component;
    // Owner and transform are set before the World hears of the component. The returned reference
    // survives growth of the list, which moves only the owning pointers.
    raw.owner_ = this;
    raw.transform_ = &transform_;
    components_.push_back(std::move(component));
    refreshBehavioursActivity();
    if (live_) {
        World::Get().ComponentAttached(raw);
    }
    return raw;
}

// Gives -1 for templates and for objects with a parent.
int Object::SceneRootIndex() const {
    if (!live_ || transform_.parent_ != nullptr) {
        return -1;
    }
    const auto& roots = World::Get().Roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

// Null for a template; otherwise the World's own list, so changes to it take effect directly.
std::vector<Object*>* Object::SceneRootList() {
    return live_ ? &World::Get().MutableRoots() : nullptr;
}

}  // namespace engine
