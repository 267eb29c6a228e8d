// The UI's triangles for one frame: screen-pixel positions with texture coordinates, a tint and a
// grey amount, in batches that share a texture, so that a screen is a handful of draw calls.
// Built on the CPU by the UiRenderer every frame into vectors that keep their capacity; no GL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine::gl {

struct UiVertex {
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 texCoord;
    std::array<uint8_t, 4> color;  // straight alpha
    float grey = 0;
};

// A run of triangles drawn with one texture: vertices [first, first + count).
struct UiBatch {
    uint32_t texture = 0;
    int first = 0;
    int count = 0;
};

struct UiPaint {
    std::array<uint8_t, 4> color{255, 255, 255, 255};
    float grey = 0;

    static UiPaint Of(const Color& tint, float grey);
};

// A rectangle of an item's local units with the texture coordinates at its corners; a point
// inside gets coordinates linear in between (one cell of a nine-slice, or a whole picture).
struct UiCell {
    UiRect local;
    Vec2 uvAtMin;
    Vec2 uvAtMax;
};

// A convex outline in local units, either way round.
struct UiOutline {
    static constexpr int kMaxPoints = 16;
    std::array<Vec2, kMaxPoints> points;
    int count = 0;

    void Add(Vec2 p) {
        if (count < kMaxPoints) {
            points[count++] = p;
        }
    }
    static UiOutline OfRect(const UiRect& rect);
};

// The radial fill's wedge, from `startDegrees` (counter-clockwise from +x) sweeping
// `sweepDegrees` (negative: clockwise) around the rectangle's centre, cut into convex pieces of
// at most a quarter turn. Angles are taken with the rectangle seen as a square, so a quarter of
// the sweep shows a quarter of the rectangle. Gives how many pieces it wrote.
int RadialFillPieces(const UiRect& rect, float startDegrees, float sweepDegrees,
                     std::array<UiOutline, 4>& pieces);

class UiMesh {
public:
    void Clear();
    // Later geometry samples `texture`; a new batch starts when it differs from the last one.
    void UseTexture(uint32_t texture);
    uint32_t CurrentTexture() const { return batches_.empty() ? 0 : batches_.back().texture; }

    // The part of `outline` inside `cell`, taken to the screen by `toScreen`.
    void AddClipped(const UiOutline& outline, const UiCell& cell, const UiPlacement& toScreen,
                    const UiPaint& paint);
    // A quad by its screen corners in order around it, with their texture coordinates.
    void AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& texCoords,
                 const UiPaint& paint);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    // Quads and fill pieces added: what the renderer reports as instances.
    int Pieces() const { return pieces_; }

private:
    void addFan(const Vec2* positions, const Vec2* texCoords, int count, const UiPaint& paint);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    int pieces_ = 0;
};

}  // namespace engine::gl
