/*
 * Builds rotations and projection matrices from angles, axes and view volumes, and takes them
 * apart again. The rotation builders convert degrees to radians and normalize the directions they
 * are given; EulerAngles undoes Euler. The projection builders start from the identity that a
 * default Mat4 holds and write only the entries that differ, so they rely on that default.
 * ProjectPoint supplies the division by w that a perspective matrix needs, while Orthographic
 * leaves w at 1.
 */
#include "engine/core/math.h"

namespace engine {

// The quaternion holds the sine and cosine of half the angle: 90 degrees about y gives (0, 0.707,
// 0, 0.707). The axis may have any length except zero.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalize(axis);
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
    // The rightmost factor acts first. Another order would give other rotations for the same
    // angles, and EulerAngles would no longer invert this.
    return AngleAxis(degrees.y, Vec3::Up()) * AngleAxis(degrees.x, Vec3::Right()) *
           AngleAxis(degrees.z, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    // Normalize turns a near-zero vector into exactly zero, so this catches a missing direction
    // before the cross products collapse.
    if (Dot(f, f) < 1e-12f) {
        return Identity();
    }
    Vec3 r = Cross(up, f);
    if (Dot(r, r) < 1e-12f) {
        // Forward is parallel to up: any right axis perpendicular to forward will do.
        r = Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
        // The second cross product leaves the part of the helper axis that is perpendicular to f.
        // For f = (0, 1, 0) the helper (1, 0, 0) survives unchanged, so looking straight up keeps
        // right at +x.
        r = Cross(f, r);
    }
    r = Normalize(r);
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f, turned into a quaternion.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch takes the root for a component that is large enough to divide by; s is four
    // times that component. Turning to face -z gives r.x = -1, u.y = 1, f.z = -1, so the trace is
    // -1 and the y branch runs: s = 4 and q = (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return Normalize(q);
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): yaw about y, pitch about x, roll about z.
    float sinPitch = 2 * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN, so such values
    // become exactly plus or minus 90 degrees.
    float pitch = std::fabs(sinPitch) >= 1 ? std::copysign(kPi / 2, sinPitch) : std::asin(sinPitch);
    float yaw = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float roll = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    // The inputs lie within -180..180, so adding one turn is enough: -30 becomes 330.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(pitch * kRadToDeg), wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
}

Quat Slerp(Quat a, Quat b, float t) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation. Flipping b when the dot product is negative makes the blend
    // take the shorter way round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Close to 1 the sine of theta nears zero and the division below loses precision. Here, with
    // rotations less than about 3.6 degrees apart, a normalized straight blend is practically the
    // same.
    if (cosTheta > 0.9995f) {
        return Normalize(Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(cosTheta);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    // Looks down +z (left-handed), depth mapped to -1..1 as GL expects.
    float k = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 out;
    out.m[0][0] = k / aspect;
    out.m[1][1] = k;
    out.m[2][2] = (f + n) / (f - n);
    // Copies view z into w, so that the later division shrinks distant points. With n = 1 and f =
    // 3 the depth entries are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3
    // = 1.
    out.m[2][3] = 1;
    out.m[3][2] = -2 * f * n / (f - n);
    out.m[3][3] = 0;
    return out;
}

// Maps each range linearly to -1..1, so the two ends of a range must differ. With l = 0 and r = 10
// the scale is 0.2 and the offset -1, taking x = 10 to 1.
Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 out;
    out.m[0][0] = 2 / (r - l);
    out.m[1][1] = 2 / (t - b);
    out.m[2][2] = 2 / (f - n);
    out.m[3][0] = -(r + l) / (r - l);
    out.m[3][1] = -(t + b) / (t - b);
    out.m[3][2] = -(f + n) / (f - n);
    return out;
}

Vec3 Mat4::ProjectPoint(Vec3 p) const {
    Vec3 v = TransformPoint(p);
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // Where w is about zero the point has no finite projection and comes back undivided. A
    // negative w, behind a perspective viewpoint, is still divided and mirrors x and y.
    return std::fabs(w) > 1e-12f ? v / w : v;
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion over the flattened column-major array.
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four cofactors computed above, so the determinant costs only four products.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // A singular matrix, such as one with a zero scale on an axis, yields the identity. The limit
    // is absolute: a uniform scale of 1e-7 has determinant 1e-21 and counts as singular too.
    if (std::fabs(det) < 1e-20f) {
        return out;
    }
    float* o = &out.m[0][0];
    for (int i = 0; i < 16; ++i) {
        o[i] = inv[i] / det;
    }
    return out;
}

}  // namespace engine
