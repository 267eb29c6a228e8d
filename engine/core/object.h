// Object: a scene object with a name, an active flag, a layer, a Transform and an ordered list of
// components, which it owns. Live objects are owned by the World; template objects (prototypes
// held by the resource cache) live outside it, get no hooks and are only copied.
// Destroy() marks an object; it and its subtree leave the world at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/placement.h"
#include "engine/core/transform.h"

namespace engine {

class Behaviour;
class World;

class Object : public Handled {
public:
    // A template object: not in the world until copied with Instantiate. Live objects are made by
    // World::CreateObject.
    static std::unique_ptr<Object> CreatePrototype(std::string name);
    // A child of a template object, owned by it.
    Object& CreatePrototypeChild(std::string name);
    ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // [SECTION] Activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // This object and every descendant, depth first in child order.
    void SetLayerRecursively(int layer);

    // Survives scene loads. Applies to the whole tree: the root of this object is marked.
    void SetPersistent();
    bool IsPersistent() const;

    bool IsLive() const { return live_; }
    bool IsDestroying() const { return destroying_; }
    void Destroy();

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Object* Parent() const { return transform_.parent_; }
    Object* Root();
    // Moves the object under `parent` (null: the scene's top level). With keepWorldPlacement the
    // world position, rotation and scale stay as they were; otherwise the local ones stay.
    void SetParent(Object* parent, Placement placement = Placement::KeepWorld);

    // [SECTION] Components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // The first component of type T (or derived from it), or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    T* GetOrAddComponent() {
        if (T* existing = GetComponent<T>()) {
            return existing;
        }
        return AddComponent<T>();
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        if (inactive == Inactive::Skip && !activeInHierarchy_ && live_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Object* child : transform_.children_) {
            if (T* found = child->GetComponentInChildren<T>(inactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> out;
        collectInChildren(out, inactive);
        return out;
    }
    // The first component that is (or derives from) the type with that registered name.
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    int ComponentIndex(const Component& component) const;

    // Adds an already made component (used by the template loader and copying).
    Component& Attach(std::unique_ptr<Component> component);

    // Index among the scene's top-level objects (or -1 when not a live top-level object).
    int SceneRootIndex() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;

    explicit Object(std::string name);
    std::vector<Object*>* SceneRootList();
    void updateActiveInHierarchy(bool parentActive);
    // Brings the behaviours' IsActiveAndEnabled() in line with activeInHierarchy_.
    void refreshBehavioursActivity();
    template <typename T>
    void collectInChildren(std::vector<T*>& out, Inactive inactive) const {
        if (inactive == Inactive::Skip && !activeInHierarchy_ && live_) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        for (Object* child : transform_.children_) {
            child->collectInChildren(out, inactive);
        }
    }

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroying_ = false;
    bool persistent_ = false;
    int layer_ = 0;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    // Prototype children are owned by their parent; live objects are owned by the World.
    std::vector<std::unique_ptr<Object>> ownedChildren_;
    size_t worldSlot_ = 0;
};

}  // namespace engine
