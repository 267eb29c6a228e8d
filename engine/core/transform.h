// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// ordered list of its children. Every Object owns exactly one Transform; parents and children are
// the objects themselves. World placement is computed from the parent chain on demand.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& Owner() const { return owner_; }

    // [SECTION] Local placement
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        noteMove();
    }
    void SetLocalRotation(Quat q) { localRotation_ = Normalize(q); }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    // [SECTION] World placement
    // Most scene objects sit at the top level, where world placement is the local one: that case
    // is answered here without walking any chain.
    Vec3 Position() const { return parent_ == nullptr ? localPosition_ : parentedPosition(); }
    Quat Rotation() const { return parent_ == nullptr ? localRotation_ : parentedRotation(); }
    // Scale composed along the parent chain, ignoring any shear.
    Vec3 LossyScale() const;
    void SetPosition(Vec3 worldPosition) {
        localPosition_ = parent_ == nullptr ? worldPosition : localFromWorld(worldPosition);
        noteMove();
    }
    void SetRotation(Quat worldRotation) {
        SetLocalRotation(parent_ == nullptr ? worldRotation : localFromWorld(worldRotation));
    }
    // World position, rotation and scale at once (scale divided by the parent's, ignoring shear).
    void SetWorldPlacement(Vec3 worldPosition, Quat worldRotation, Vec3 worldScale);
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    // Turns the object so that its forward axis points along `direction` (world space).
    void SetForward(Vec3 direction);
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }

    Mat4 LocalMatrix() const { return Mat4::TRS(localPosition_, localRotation_, localScale_); }
    Mat4 LocalToWorld() const {
        return parent_ == nullptr ? LocalMatrix() : parentedLocalToWorld();
    }
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

    // [SECTION] Watching moves
    // Something that keeps positions of its own outside the engine (a spatial index) watches the
    // transforms it holds: every write of a watched transform's own position, and every change of
    // its parent, calls watcher->TransformMoved(key) at once, before the write returns. Moves of
    // its parents are not reported (a watcher looks at nested transforms itself). One watcher per
    // transform; the watcher must Unwatch() before it goes away. Copies of a template or of a
    // watched object are not watched.
    class MoveWatcher {
    public:
        virtual void TransformMoved(uint32_t key) = 0;

    protected:
        ~MoveWatcher() = default;
    };
    void Watch(MoveWatcher& watcher, uint32_t key) {
        watcher_ = &watcher;
        watchKey_ = key;
    }
    void Unwatch() { watcher_ = nullptr; }
    const MoveWatcher* Watcher() const { return watcher_; }
    // The key the watcher gave; meaningful only while Watcher() is set.
    uint32_t WatchKey() const { return watchKey_; }

    // [SECTION] Hierarchy
    Object* Parent() const { return parent_; }
    const std::vector<Object*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Object* Child(int index) const;
    // The descendant at a path of names separated by '/', inactive ones included; null if none.
    Object* Find(std::string_view path) const;
    bool IsChildOf(const Object& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

private:
    friend class Object;
    friend class World;

    Vec3 parentedPosition() const;
    Quat parentedRotation() const;
    Mat4 parentedLocalToWorld() const;
    // A world position or rotation seen from the parent, which must exist.
    Vec3 localFromWorld(Vec3 worldPosition) const;
    Quat localFromWorld(Quat worldRotation) const;
    void noteMove() {
        if (watcher_ != nullptr) {
            watcher_->TransformMoved(watchKey_);
        }
    }

    Object& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    MoveWatcher* watcher_ = nullptr;
    uint32_t watchKey_ = 0;
};

}  // namespace engine
