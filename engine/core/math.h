// Small value types for placement: vectors, quaternions, 4x4 matrices and colours.
// Left-handed, y up, z forward (the forward axis of an object is its local +z).
// Angles in degrees at the API, radians inside.
#pragma once

#include <cmath>

namespace engine {

// Defines the arithmetic that placement code is built from: vectors combine by component,
// quaternions turn vectors, and TRS packs translation, rotation and scale into a matrix that
// transforms points. Products of quaternions and of matrices both read right to left, the right
// operand acting first. Rotation operators expect unit quaternions and do not normalize them. The
// types are plain values without shared state, and their default equality compares floats exactly,
// with no tolerance.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Does not check for zero; Normalize tests the length before dividing.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the operands sets the sign: Cross(Up, Forward) is Right and Cross(Forward, Right)
// is Up, which LookRotation relies on to build its axes.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, unlike Dot and Cross.
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Length(Vec3 v) {
    return std::sqrt(Dot(v, v));
}
inline float Distance(Vec3 a, Vec3 b) {
    return Length(a - b);
}
// Unit vector in the direction of v; the zero vector stays zero.
inline Vec3 Normalize(Vec3 v) {
    float len = Length(v);
    // Lengths up to 1e-12 count as zero too, which avoids dividing by almost nothing. Callers can
    // therefore test the result for zero.
    return len > 1e-12f ? v / len : Vec3{};
}
// t is not clamped: 0 gives a, 1 gives b up to rounding, and values outside 0..1 continue along
// the line.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

struct Quat {
    // The default is the identity rotation, not four zeros, so a fresh Quat can be applied at
    // once.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation applied as z, then x, then y (roll, pitch, yaw), in degrees.
    static Quat Euler(Vec3 degrees);
    // Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as it
    // can be. A zero forward gives the identity.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    // Angles in Euler's order of components, each brought from the negative side into the 0..360
    // range. They may differ from the angles given to Euler while describing the same rotation.
    // Expects a unit quaternion.
    Vec3 EulerAngles() const;
    // Negating the vector part inverts a rotation only at unit length; there is no division by the
    // squared length for other quaternions.
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

// Applies b first, then a: (a * b) * v equals a * (b * v) for unit quaternions.
inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v with two cross products instead of building a matrix. A 90 degree turn about y has u =
// (0, 0.707, 0) and w = 0.707; for v = (0, 0, 1), t is (1.414, 0, 0), and the sum (0, 0, 1) + (1,
// 0, 0) + (0, 0, -1) gives (1, 0, 0). So positive yaw turns forward to the right.
inline Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

inline Quat Normalize(Quat q) {
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Unlike the vector version this falls back to the identity, since four zeros would not be a
    // rotation.
    if (len < 1e-12f) {
        return Quat::Identity();
    }
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Blends two unit quaternions along the shorter arc at an even angular speed; t is not clamped.
Quat Slerp(Quat a, Quat b, float t);

// Column-major 4x4 matrix (m[column][row]), as GL expects.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);

    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    // Point through a projection: x, y, z divided by w.
    Vec3 ProjectPoint(Vec3 p) const;
    Mat4 Inverse() const;
};

inline Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    // Each column is the image of one scaled local axis, so a point is scaled, then rotated, then
    // moved. Scale 2, a 90 degree yaw and translation (10, 0, 0) take (0, 0, 1) to (0, 0, 2), then
    // (2, 0, 0), then (12, 0, 0).
    Vec3 r = q * Vec3{s.x, 0, 0};
    Vec3 u = q * Vec3{0, s.y, 0};
    Vec3 f = q * Vec3{0, 0, s.z};
    Mat4 out;
    out.m[0][0] = r.x, out.m[0][1] = r.y, out.m[0][2] = r.z, out.m[0][3] = 0;
    out.m[1][0] = u.x, out.m[1][1] = u.y, out.m[1][2] = u.z, out.m[1][3] = 0;
    out.m[2][0] = f.x, out.m[2][1] = f.y, out.m[2][2] = f.z, out.m[2][3] = 0;
    out.m[3][0] = t.x, out.m[3][1] = t.y, out.m[3][2] = t.z, out.m[3][3] = 1;
    return out;
}

// Adds the translation column and ignores the w row, so a perspective matrix needs ProjectPoint
// instead.
inline Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation, as suits directions and offsets. Scale still applies, so a unit
// vector may not stay one.
inline Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                // Row r of a times column c of b. The first index is the column, so the result
                // applies b before a.
                sum += a.m[k][r] * b.m[c][k];
            }
            out.m[c][r] = sum;
        }
    }
    return out;
}

// A half-line: origin and unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::Forward();
    // The parameter is a true distance only while direction has unit length, which nothing here
    // enforces.
    Vec3 At(float distance) const { return origin + direction * distance; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Blends alpha like the other channels, without premultiplying and without clamping t.
constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

inline float Clamp(float v, float lo, float hi) {
    // Expects lo <= hi. NaN fails both comparisons and passes through unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float LerpFloat(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace engine
