#include "engine/render/gl/primitive_mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine::gl {
namespace {

// How finely round shapes are cut.
struct Rounding {
    // Sides around the axis of cylinders, capsules and cones.
    int segments = 12;
    // Rings from the rim to the pole of each capsule end.
    int capRings = 3;
    // Whether each face of the sphere's icosahedron is split in four.
    bool splitSphere = true;
};

// Close up: enough sides for round parts to read as round, few enough to keep the low-poly look.
// Coarse: a part a few pixels across shows no more than this.
Rounding roundingFor(MeshDetail detail) {
    if (detail == MeshDetail::Coarse) {
        return {8, 2, false};
    }
    return {};
}

// Builds a mesh of a convex shape around the origin. `shape` gives the point that orients each
// triangle outward; it differs from the stored position only for capsules.
class MeshBuilder {
public:
    uint16_t Add(Vec3 position, Vec3 shape, Vec2 capsule = {}) {
        mesh_.vertices.push_back({position, capsule});
        shapes_.push_back(shape);
        return static_cast<uint16_t>(mesh_.vertices.size() - 1);
    }
    uint16_t Add(Vec3 position) { return Add(position, position); }

    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        Vec3 pa = shapes_[a], pb = shapes_[b], pc = shapes_[c];
        if (Dot(Cross(pb - pa, pc - pa), pa + pb + pc) < 0) {
            std::swap(b, c);
        }
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    UnitMesh Take() { return std::move(mesh_); }

private:
    UnitMesh mesh_;
    std::vector<Vec3> shapes_;
};

Vec3 ring(int segment, int segments, float radius, float y) {
    float angle = 2 * kPi * static_cast<float>(segment % segments) / static_cast<float>(segments);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

UnitMesh box() {
    MeshBuilder b;
    uint16_t corner[2][2][2];
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            for (int z = 0; z < 2; ++z) {
                corner[x][y][z] = b.Add({x - 0.5f, y - 0.5f, z - 0.5f});
            }
        }
    }
    for (int side = 0; side < 2; ++side) {
        b.Quad(corner[side][0][0], corner[side][1][0], corner[side][1][1], corner[side][0][1]);
        b.Quad(corner[0][side][0], corner[1][side][0], corner[1][side][1], corner[0][side][1]);
        b.Quad(corner[0][0][side], corner[1][0][side], corner[1][1][side], corner[0][1][side]);
    }
    return b.Take();
}

// An icosahedron, with each face split in four when `split`: 80 faces on 42 corners (else 20 on
// 12).
UnitMesh sphere(bool split) {
    const float t = (1 + std::sqrt(5.0f)) / 2;
    const std::array<Vec3, 12> corners = {Vec3{-1, t, 0},  Vec3{1, t, 0},   Vec3{-1, -t, 0},
                                          Vec3{1, -t, 0},  Vec3{0, -1, t},  Vec3{0, 1, t},
                                          Vec3{0, -1, -t}, Vec3{0, 1, -t},  Vec3{t, 0, -1},
                                          Vec3{t, 0, 1},   Vec3{-t, 0, -1}, Vec3{-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    MeshBuilder b;
    std::array<uint16_t, 12> corner{};
    for (size_t i = 0; i < corners.size(); ++i) {
        corner[i] = b.Add(Normalize(corners[i]) * 0.5f);
    }
    // Each edge's midpoint is made once and shared by the two faces that meet there.
    std::map<std::pair<int, int>, uint16_t> midpoints;
    auto midpoint = [&](int i, int j) {
        std::pair<int, int> key{std::min(i, j), std::max(i, j)};
        auto found = midpoints.find(key);
        if (found != midpoints.end()) {
            return found->second;
        }
        uint16_t index = b.Add(
            Normalize(corners[static_cast<size_t>(i)] + corners[static_cast<size_t>(j)]) * 0.5f);
        midpoints.emplace(key, index);
        return index;
    };
    for (const auto& f : faces) {
        if (!split) {
            b.Triangle(corner[static_cast<size_t>(f[0])], corner[static_cast<size_t>(f[1])],
                       corner[static_cast<size_t>(f[2])]);
            continue;
        }
        uint16_t a = corner[static_cast<size_t>(f[0])], bb = corner[static_cast<size_t>(f[1])],
                 c = corner[static_cast<size_t>(f[2])];
        uint16_t ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
        b.Triangle(a, ab, ca);
        b.Triangle(ab, bb, bc);
        b.Triangle(ca, bc, c);
        b.Triangle(ab, bc, ca);
    }
    return b.Take();
}

UnitMesh cylinder(int segments) {
    MeshBuilder b;
    uint16_t top = b.Add({0, 0.5f, 0}), bottom = b.Add({0, -0.5f, 0});
    std::vector<uint16_t> up, down;
    for (int i = 0; i < segments; ++i) {
        up.push_back(b.Add(ring(i, segments, 0.5f, 0.5f)));
        down.push_back(b.Add(ring(i, segments, 0.5f, -0.5f)));
    }
    for (size_t i = 0; i < up.size(); ++i) {
        size_t next = (i + 1) % up.size();
        b.Quad(down[i], down[next], up[next], up[i]);
        b.Triangle(top, up[i], up[next]);
        b.Triangle(bottom, down[next], down[i]);
    }
    return b.Take();
}

UnitMesh cone(int segments) {
    MeshBuilder b;
    uint16_t tip = b.Add({0, 0.5f, 0}), bottom = b.Add({0, -0.5f, 0});
    std::vector<uint16_t> rim;
    for (int i = 0; i < segments; ++i) {
        rim.push_back(b.Add(ring(i, segments, 0.5f, -0.5f)));
    }
    for (size_t i = 0; i < rim.size(); ++i) {
        size_t next = (i + 1) % rim.size();
        b.Triangle(tip, rim[i], rim[next]);
        b.Triangle(bottom, rim[next], rim[i]);
    }
    return b.Take();
}

// Stored positions are those of the capsule of size 1 (a ball: its height is its width); the
// triangles are oriented on a capsule whose middle is as tall as its ends, where no face lies flat.
UnitMesh capsule(int segments, int capRings) {
    MeshBuilder b;
    // index[end][ring * segments + segment]: ring 0 is the rim, shared by the end and the middle.
    std::array<std::vector<uint16_t>, 2> index;
    std::array<uint16_t, 2> pole{};
    for (size_t e = 0; e < 2; ++e) {
        const float end = e == 0 ? -1.0f : 1.0f;
        for (int r = 0; r <= capRings; ++r) {
            float latitude = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
            float rise = end * std::sin(latitude);  // in radii
            float across = 0.5f * std::cos(latitude);
            int around = r == capRings ? 1 : segments;
            for (int s = 0; s < around; ++s) {
                Vec3 shape = ring(s, segments, across, 0.5f * (end + rise));
                Vec3 position = ring(s, segments, across, 0.5f * rise);
                uint16_t i = b.Add(position, shape, {end, rise});
                if (r == capRings) {
                    pole[e] = i;
                } else {
                    index[e].push_back(i);
                }
            }
        }
    }
    auto at = [&](size_t e, int r, int s) {
        return index[e][static_cast<size_t>(r * segments + s % segments)];
    };
    for (int s = 0; s < segments; ++s) {
        b.Quad(at(0, 0, s), at(0, 0, s + 1), at(1, 0, s + 1), at(1, 0, s));
        for (size_t e = 0; e < 2; ++e) {
            for (int r = 0; r + 1 < capRings; ++r) {
                b.Quad(at(e, r, s), at(e, r, s + 1), at(e, r + 1, s + 1), at(e, r + 1, s));
            }
            b.Triangle(at(e, capRings - 1, s), at(e, capRings - 1, s + 1), pole[e]);
        }
    }
    return b.Take();
}

}  // namespace

UnitMesh BuildUnitMesh(PrimitiveShape shape, MeshDetail detail) {
    const Rounding rounding = roundingFor(detail);
    switch (shape) {
        case PrimitiveShape::Box:
            return box();
        case PrimitiveShape::Sphere:
            return sphere(rounding.splitSphere);
        case PrimitiveShape::Cylinder:
            return cylinder(rounding.segments);
        case PrimitiveShape::Capsule:
            return capsule(rounding.segments, rounding.capRings);
        case PrimitiveShape::Cone:
            return cone(rounding.segments);
    }
    return box();
}

}  // namespace engine::gl
