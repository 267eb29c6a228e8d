// Camera: how the world is seen, and the bridge between screen pixels and world space. A camera
// looks along its object's +z (left-handed, y up), perspective (vertical field of view) or
// orthographic (orthographicSize = half the view height, in world units). It draws into its
// viewport rectangle of the screen, or of targetTexture when one is set; screen pixels have their
// origin at the bottom-left corner, y up. The renderer draws enabled cameras by depth. Owned by
// its object; read on the main thread, frame clock.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/layer_mask.h"
#include "engine/core/math.h"
#include "engine/render/render_target.h"
#include "engine/scene/fields.h"

namespace engine {

// A part of the screen or target, as fractions 0..1 of its width and height from bottom-left.
// In templates: [x, y, width, height].
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const ViewportRect&) const = default;
};

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera final : public Behaviour {
    ENGINE_COMPONENT(Camera)
    bool orthographic = false;
    float fieldOfView = 60;  // degrees, vertical
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras draw from low to high depth
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    LayerMask cullingMask;  // layers it draws and that 3D pointer ray casts consider
    ViewportRect rect;
    bool isMain = false;  // the scene's main camera
    // Draws here instead of the screen, and takes its size from it. Not set from templates.
    std::shared_ptr<RenderTarget> targetTexture;

    // The first enabled camera (in enabling order) marked isMain on an active object, else the
    // first enabled camera at all; null when there is none.
    static Camera* Main();
    // Enabled cameras on active objects, by depth, equal depths in enabling order.
    static std::vector<Camera*> AllEnabled();
    // Registers the component type for templates. Idempotent.
    static void Install();

    // The viewport in pixels of the screen or of the target: x, y, width, height.
    ViewportRect PixelRect() const;
    float Aspect() const;           // viewport width / height
    Mat4 ViewMatrix() const;        // world to camera space (+z forward)
    Mat4 ProjectionMatrix() const;  // camera space to clip space, depth -1..1

    // x, y: pixels; z: distance in front of the camera along its forward axis (negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: the world point at pixels (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the near plane through the pixel: away from the eye, or straight ahead when
    // orthographic. Unit direction.
    Ray ScreenPointToRay(Vec2 screen) const;

    Camera() = default;
    ~Camera() override;

private:
    void Enabled() override;
    void Disabled() override;
    // Pixel position to -1..1 across the viewport.
    Vec2 toViewport(Vec2 screen) const;
    // Half the view's width and height at distance 1 (perspective) or anywhere (orthographic).
    Vec2 halfExtent() const;
};

template <>
struct FieldCodec<ViewportRect> {
    static void Read(json::View v, ViewportRect& out, const ReadContext& ctx);
    static void Copy(const ViewportRect& src, ViewportRect& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClear, "SolidColor", "DepthOnly", "Nothing")
