/*
 * Turns convex outlines into textured triangles on the CPU. An outline is clipped in local units
 * to a cell, its points get texture coordinates linear across that cell and are placed on the
 * screen, and a triangle fan goes onto the end of one shared vertex list. Triangles join the last
 * batch, so UseTexture has to come before the geometry that samples it.
 */
#include "engine/render/gl/ui_mesh.h"

#include <cmath>

namespace engine::gl {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Used in two units: degrees when comparing angles, and quarter turns when counting pieces, where
// it amounts to 0.09 degrees.
constexpr float kAngleSlack = 1e-3f;

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Where a ray from the centre at `degrees` leaves the rectangle, seen as a square.
Vec2 edgePoint(Vec2 center, Vec2 half, float degrees) {
    // Dividing by the larger component puts the direction on the border of a square from -1 to 1:
    // 45 degrees gives the corner (1, 1), 30 degrees gives (1, 0.577). That component is at least
    // about 0.707, so it is never zero.
    float dx = std::cos(degrees * kDegrees), dy = std::sin(degrees * kDegrees);
    float m = std::max(std::abs(dx), std::abs(dy));
    return center + Vec2{dx / m * half.x, dy / m * half.y};
}

// Keeps the part of `in` on the inner side of one edge of a rectangle (Sutherland-Hodgman).
struct Edge {
    bool vertical;  // an edge x = bound (else y = bound)
    float bound;
    bool keepAbove;

    float Side(Vec2 p) const {
        float v = vertical ? p.x : p.y;
        return keepAbove ? v - bound : bound - v;
    }
};

// Emits each point on the inner side, then the crossing wherever the side changes. `out` must not
// be `in`, which is still being read. A convex outline gains at most one point per edge, so a
// four-point piece has at most eight after four edges.
int clipAgainst(const Edge& edge, const Vec2* in, int count, Vec2* out) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        Vec2 a = in[i], b = in[(i + 1) % count];
        float sa = edge.Side(a), sb = edge.Side(b);
        if (sa >= 0) {
            out[written++] = a;
        }
        if ((sa >= 0) != (sb >= 0) && written < UiOutline::kMaxPoints) {
            // Exactly one side is below zero, so the divisor is not zero; sides 3 and -1 cross
            // three quarters of the way from a to b.
            out[written++] = a + (b - a) * (sa / (sa - sb));
        }
        if (written >= UiOutline::kMaxPoints) {
            break;
        }
    }
    return written;
}

}  // namespace

UiPaint UiPaint::Of(const Color& tint, float grey) {
    return {{toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a)}, grey};
}

UiOutline UiOutline::OfRect(const UiRect& rect) {
    UiOutline outline;
    outline.Add(rect.min);
    outline.Add({rect.max.x, rect.min.y});
    outline.Add(rect.max);
    outline.Add({rect.min.x, rect.max.y});
    return outline;
}

int RadialFillPieces(const UiRect& rect, float startDegrees, float sweepDegrees,
                     std::array<UiOutline, 4>& pieces) {
    if (sweepDegrees == 0 || rect.Width() <= 0 || rect.Height() <= 0) {
        return 0;
    }
    if (std::abs(sweepDegrees) >= 360 - kAngleSlack) {
        pieces[0] = UiOutline::OfRect(rect);
        return 1;
    }
    Vec2 center = rect.Center(), half = rect.Size() * 0.5f;
    // A sweep of -270 gives three pieces of -90; the slack keeps 90.05 from becoming two.
    int count = static_cast<int>(std::ceil(std::abs(sweepDegrees) / 90 - kAngleSlack));
    float step = sweepDegrees / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        float from = startDegrees + step * static_cast<float>(i);
        float to = from + step;
        UiOutline& piece = pieces[i];
        piece = {};
        piece.Add(center);
        piece.Add(edgePoint(center, half, from));
        // A quarter turn passes at most one corner (corners sit at 45 + 90k degrees).
        float low = std::min(from, to), high = std::max(from, to);
        // The first corner at or after the low angle: 100 gives 135, -90 gives -45. One lying on
        // either end is left out, as that point is added anyway.
        float corner = 45 + 90 * std::ceil((low - 45) / 90);
        if (corner > low + kAngleSlack && corner < high - kAngleSlack) {
            piece.Add(edgePoint(center, half, corner));
        }
        piece.Add(edgePoint(center, half, to));
    }
    return count;
}

void UiMesh::Clear() {
    vertices_.clear();
    batches_.clear();
    pieces_ = 0;
}

void UiMesh::UseTexture(uint32_t texture) {
    if (!batches_.empty() && batches_.back().texture == texture) {
        return;
    }
    // No vertices have joined this batch, so its `first` still holds and only the texture changes.
    if (!batches_.empty() && batches_.back().count == 0) {
        batches_.back().texture = texture;
        return;
    }
    batches_.push_back({texture, static_cast<int>(vertices_.size()), 0});
}

void UiMesh::AddClipped(const UiOutline& outline, const UiCell& cell, const UiPlacement& toScreen,
                        const UiPaint& paint) {
    const UiRect& r = cell.local;
    if (r.Width() <= 0 || r.Height() <= 0 || outline.count < 3) {
        return;
    }
    const Edge edges[] = {{true, r.min.x, true},
                          {true, r.max.x, false},
                          {false, r.min.y, true},
                          {false, r.max.y, false}};
    std::array<Vec2, UiOutline::kMaxPoints> a = outline.points, b;
    int count = outline.count;
    for (const Edge& edge : edges) {
        count = clipAgainst(edge, a.data(), count, b.data());
        a = b;
        if (count < 3) {
            return;
        }
    }
    std::array<Vec2, UiOutline::kMaxPoints> positions, texCoords;
    Vec2 uvSpan = cell.uvAtMax - cell.uvAtMin;
    for (int i = 0; i < count; ++i) {
        // Coordinates follow the cell, not the outline, so a partly filled image is cut off rather
        // than squeezed.
        float across = (a[i].x - r.min.x) / r.Width();
        float up = (a[i].y - r.min.y) / r.Height();
        positions[i] = toScreen.Apply(a[i]);
        texCoords[i] = cell.uvAtMin + Vec2{uvSpan.x * across, uvSpan.y * up};
    }
    addFan(positions.data(), texCoords.data(), count, paint);
    ++pieces_;
}

void UiMesh::AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& texCoords,
                     const UiPaint& paint) {
    addFan(corners.data(), texCoords.data(), 4, paint);
    ++pieces_;
}

void UiMesh::addFan(const Vec2* positions, const Vec2* texCoords, int count, const UiPaint& paint) {
    if (batches_.empty()) {
        UseTexture(0);
    }
    // Four points give triangles 0-1-2 and 0-2-3, six vertices; this covers the outline only if it
    // is convex.
    for (int i = 1; i + 1 < count; ++i) {
        for (int k : {0, i, i + 1}) {
            vertices_.push_back({positions[k], texCoords[k], paint.color, paint.grey});
        }
    }
    batches_.back().count += 3 * (count - 2);
}

}  // namespace engine::gl
