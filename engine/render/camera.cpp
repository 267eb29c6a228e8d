/*
 * Keeps one program-wide list of enabled cameras, from which the main camera and the drawing order
 * are chosen, and turns a camera's fields and transform into matrices, pixel positions and rays.
 * Enabling appends to the list; disabling and destruction both take the camera off. Aspect,
 * projection and picking rest on the pixel viewport, so they follow the target texture's size when
 * one is set. Picking uses halfExtent instead of inverting the projection matrix, so a change to
 * how the view is sized must be made in both.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/layer_mask_field.h"

namespace engine {
namespace {

// Enabled cameras in enabling order. Never destroyed, so that cameras left at exit can still
// take themselves off.
std::vector<Camera*>& enabledCameras() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}

void unlist(Camera* camera) {
    auto& list = enabledCameras();
    // Keeps the others in enabling order, which Main and AllEnabled rely on. A camera not listed
    // changes nothing, so the destructor may follow Disabled.
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

// Being listed is not enough: a camera is also passed over once its own or its owner's destruction
// has begun.
bool usable(const Camera& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroying() && !c.Owner().IsDestroying();
}

}  // namespace

Camera::~Camera() {
    unlist(this);
}

void Camera::Enabled() {
    enabledCameras().push_back(this);
}

void Camera::Disabled() {
    unlist(this);
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : enabledCameras()) {
        if (!usable(*c)) {
            continue;
        }
        if (c->isMain) {
            return c;
        }
        // Only a fallback, so the loop goes on: with A enabled before B, a marked B still wins,
        // and A is given if neither is marked.
        if (first == nullptr) {
            first = c;
        }
    }
    return first;
}

std::vector<Camera*> Camera::AllEnabled() {
    std::vector<Camera*> out;
    for (Camera* c : enabledCameras()) {
        if (usable(*c)) {
            out.push_back(c);
        }
    }
    // Stable, so that equal depths don't swap: A, B, C enabled with depths 1, 0, 1 come out as B,
    // A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::Install() {
    ComponentRegistry::Get()
        .Register<Camera>()
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Field("isMain", &Camera::isMain);
}

ViewportRect Camera::PixelRect() const {
    float width = static_cast<float>(targetTexture ? targetTexture->Desc().width : Screen::Width());
    float height =
        static_cast<float>(targetTexture ? targetTexture->Desc().height : Screen::Height());
    // A rect of {0.5, 0, 0.5, 1} on an 800 x 600 screen gives {400, 0, 400, 600}.
    return {rect.x * width, rect.y * height, rect.width * width, rect.height * height};
}

float Camera::Aspect() const {
    ViewportRect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    Vec3 p = t.Position();
    // The rows are the camera's axes (its rotation undone), then its position undone.
    Mat4 view;
    // The first index of m is the column, so each axis fills a row and the fourth column undoes
    // the position. An unrotated camera at (0, 0, -10) gets 10 there in its forward row, which
    // puts the world's origin 10 units ahead.
    auto setRow = [&](int row, Vec3 axis) {
        view.m[0][row] = axis.x;
        view.m[1][row] = axis.y;
        view.m[2][row] = axis.z;
        view.m[3][row] = -Dot(axis, p);
    };
    setRow(0, t.Right());
    setRow(1, t.Up());
    setRow(2, t.Forward());
    return view;
}

Mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        float h = orthographicSize;
        // Size 5 at aspect 1.6 shows 16 x 10 world units.
        return Mat4::Orthographic(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vec2 Camera::halfExtent() const {
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * kDegToRad * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

Vec2 Camera::toViewport(Vec2 screen) const {
    ViewportRect pixels = PixelRect();
    // An empty viewport divides by 1 instead of 0.
    float w = pixels.width != 0 ? pixels.width : 1.0f;
    float h = pixels.height != 0 ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / w * 2 - 1, (screen.y - pixels.y) / h * 2 - 1};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 local = ViewMatrix().TransformPoint(world);
    Vec2 half = halfExtent();
    // Perspective divides by the distance; a point on the eye's plane keeps a tiny one.
    float distance = orthographic
                         ? 1.0f
                         : (std::fabs(local.z) > 1e-6f ? local.z : std::copysign(1e-6f, local.z));
    // The distance keeps its sign, so in perspective a point behind the eye lands mirrored through
    // the viewport's centre; callers tell it by the negative z returned.
    Vec2 ndc{local.x / (distance * half.x), local.y / (distance * half.y)};
    ViewportRect pixels = PixelRect();
    return {pixels.x + (ndc.x + 1) * 0.5f * pixels.width,
            pixels.y + (ndc.y + 1) * 0.5f * pixels.height, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 ndc = toViewport({screen.x, screen.y});
    Vec2 half = halfExtent();
    // A perspective view widens with distance, undoing the divide in WorldToScreenPoint; an
    // orthographic one is equally wide everywhere.
    float scale = orthographic ? 1.0f : screen.z;
    Vec3 local{ndc.x * half.x * scale, ndc.y * half.y * scale, screen.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Right() * local.x + t.Up() * local.y + t.Forward() * local.z;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) {
        return {origin, GetTransform().Forward()};
    }
    // Through the same pixel one unit ahead, which stays apart from the eye at any near plane.
    Vec3 ahead = ScreenToWorldPoint({screen.x, screen.y, 1});
    // Measured from the eye, not from origin: with nearClipPlane at 1 the two points coincide and
    // their difference would have no direction.
    return {origin, Normalize(ahead - GetTransform().Position())};
}

void FieldCodec<ViewportRect>::Read(json::View v, ViewportRect& out, const ReadContext& ctx) {
    if (!v.IsArray() || v.Size() != 4) {
        ctx.Fail(std::string("expected [x, y, width, height], found ") + KindName(v.GetKind()));
    }
    float f[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].IsNumber()) {
            ctx.At(i).Fail(std::string("expected a number, found ") + KindName(v[i].GetKind()));
        }
        f[i] = static_cast<float>(v[i].AsDouble());
    }
    out = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
