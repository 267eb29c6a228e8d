/*
 * Computes world placement by walking up the parent chain on each call, and turns world values
 * back into local ones by undoing the parent's placement. Nothing is cached, so a changed ancestor
 * shows at once and the cost grows with depth. parentedPosition and localFromWorld dereference the
 * parent, so their callers handle top-level objects first. The rest searches and reorders the
 * child lists.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {

Mat4 Transform::parentedLocalToWorld() const {
    Mat4 m = LocalMatrix();
    for (Object* p = parent_; p != nullptr; p = p->GetTransform().parent_) {
        // Each ancestor multiplies from the left, so a point goes through its own matrix first and
        // the root's last.
        m = p->GetTransform().LocalMatrix() * m;
    }
    return m;
}

Vec3 Transform::parentedPosition() const {
    return parent_->GetTransform().LocalToWorld().TransformPoint(localPosition_);
}

Quat Transform::parentedRotation() const {
    Quat q = localRotation_;
    for (Object* p = parent_; p != nullptr; p = p->GetTransform().parent_) {
        q = p->GetTransform().localRotation_ * q;
    }
    return q;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Object* p = parent_; p != nullptr; p = p->GetTransform().parent_) {
        s = Scale(p->GetTransform().localScale_, s);
    }
    return s;
}

Vec3 Transform::localFromWorld(Vec3 worldPosition) const {
    return parent_->GetTransform().WorldToLocal().TransformPoint(worldPosition);
}

Quat Transform::localFromWorld(Quat worldRotation) const {
    return parent_->GetTransform().Rotation().Inverse() * worldRotation;
}

void Transform::SetWorldPlacement(Vec3 worldPosition, Quat worldRotation, Vec3 worldScale) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Scale is divided axis by axis: world 6 under a parent scale of 2 stores 3, and under 0 it
    // stores 6 undivided.
    Vec3 parentScale = parent_ ? parent_->GetTransform().LossyScale() : Vec3::One();
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
}

void Transform::SetForward(Vec3 direction) {
    // Compares the squared length: a direction shorter than about 1e-6 has no usable heading and
    // leaves the rotation alone.
    if (Dot(direction, direction) > 1e-12f) {
        SetRotation(Quat::LookRotation(direction));
    }
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 direction = worldTarget - Position();
    if (Dot(direction, direction) > 1e-12f) {
        SetRotation(Quat::LookRotation(direction, up));
    }
}

Object* Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children_[index];
}

// Takes one name per pass: "a/b" finds child a, then b below it. The first sibling with a matching
// name is followed, with no return to a later namesake; an empty path gives null.
Object* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        Object* next = nullptr;
        for (Object* child : current->children_) {
            if (child->Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = &next->GetTransform();
    }
    return current == this ? nullptr : &current->owner_;
}

// The walk starts at this transform, so an object counts as a child of itself.
bool Transform::IsChildOf(const Object& ancestor) const {
    for (const Transform* t = this; t != nullptr;
         t = t->parent_ ? &t->parent_->GetTransform() : nullptr) {
        if (&t->owner_ == &ancestor) {
            return true;
        }
    }
    return false;
}

int Transform::SiblingIndex() const {
    if (parent_ == nullptr) {
        return owner_.SceneRootIndex();
    }
    const auto& siblings = parent_->GetTransform().children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), &owner_) -
                            siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Object*>* siblings =
        parent_ ? &parent_->GetTransform().children_ : owner_.SceneRootList();
    if (siblings == nullptr) {
        return;
    }
    auto it = std::find(siblings->begin(), siblings->end(), &owner_);
    if (it == siblings->end()) {
        return;
    }
    siblings->erase(it);
    // The index counts positions after the removal: in a, b, c, moving a to 1 gives b, a, c.
    // Clamping lets SetAsLastSibling pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + index, &owner_);
}

}  // namespace engine
