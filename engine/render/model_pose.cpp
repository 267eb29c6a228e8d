// Posing primitive models (model_pose.h). Each call first measures the model at rest: where the
// hips, shoulders and wing roots are, which hand holds the weapon and how (swung, thrust or
// drawn, told from the weapon's shape), how tall and deep the model is. Then it works out the
// angles of the clip at this time once, and composes every part's motion through its parents.
// No state between calls and no allocation beyond `out`: the renderer calls this for every model
// of every frame.
#include "engine/render/model_pose.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// [SECTION] Clips and timing

enum class Clip { Rest, Idle, Move, Attack, Death };

Clip ClipNamed(std::string_view name) {
    if (name == "Idle") {
        return Clip::Idle;
    }
    if (name == "Move") {
        return Clip::Move;
    }
    if (name == "Attack") {
        return Clip::Attack;
    }
    if (name == "Death") {
        return Clip::Death;
    }
    return Clip::Rest;
}

// A stride of legs this tall takes this long (one step with each leg); longer legs step slower,
// as a pendulum does, so giants lumber while soldiers trot.
constexpr float kStrideHipHeight = 0.6f;
constexpr float kStrideSeconds = 0.8f;
constexpr float kWingbeatSeconds = 0.7f;
constexpr float kStridesPerBreath = 1.5f;  // at rest
// The part of the Death clip spent falling; the rest lies still.
constexpr float kFallPart = 0.4f;

// Angle in radians through a cycle of `period` seconds, wrapped into one cycle first so that
// the angle stays small however long the state has run.
float Phase(float time, float period) {
    float into = std::fmod(time, period);
    if (into < 0) {
        into += period;
    }
    return 2 * kPi * into / period;
}

enum class Ease { Smooth, In };  // In: speeds up into the key, for strikes

struct Key {
    float time;
    float value;
    Ease ease = Ease::Smooth;  // how the way into this key goes
};

template <size_t N>
float Sample(const Key (&keys)[N], float time) {
    if (time <= keys[0].time) {
        return keys[0].value;
    }
    for (size_t k = 1; k < N; ++k) {
        if (time <= keys[k].time) {
            float u = (time - keys[k - 1].time) / (keys[k].time - keys[k - 1].time);
            u = keys[k].ease == Ease::In ? u * u : u * u * (3 - 2 * u);
            return LerpFloat(keys[k - 1].value, keys[k].value, u);
        }
    }
    return keys[N - 1].value;
}

// Arm angles over the Attack clip, degrees about the model's x axis: negative raises the arm
// forward. Every track starts and ends at rest so that a looping attack joins up. The blow lands
// at 0.45 of the clip: the place for a clip's hit event.
constexpr Key kSwingArm[] = {{0, 0}, {0.28f, -125}, {0.45f, 15, Ease::In}, {0.58f, 15}, {1, 0}};
constexpr Key kThrustArm[] = {{0, 0}, {0.25f, 20}, {0.45f, -75, Ease::In}, {0.6f, -75}, {1, 0}};
constexpr Key kBraceArm[] = {{0, 0}, {0.3f, -35}, {0.6f, -35}, {1, 0}};
constexpr Key kBowArm[] = {{0, 0}, {0.2f, -85}, {0.5f, -85}, {0.55f, -95}, {0.7f, -85}, {1, 0}};
constexpr Key kDrawArm[] = {{0, 0}, {0.2f, -85}, {0.7f, -85}, {1, 0}};
// How far the drawing hand pulls back, in arm lengths; it lets go at 0.5.
constexpr Key kDrawPull[] = {{0, 0}, {0.2f, 0}, {0.48f, 0.6f}, {0.52f, 0, Ease::In}, {1, 0}};
// A model with no weapon bites (or breathes fire): it lunges, head first. In parts of the
// model's height along its forward axis; the head goes a little further than the rest.
constexpr Key kLunge[] = {
    {0, 0}, {0.25f, -0.05f}, {0.42f, 0.12f, Ease::In}, {0.55f, 0.12f}, {1, 0}};
constexpr float kHeadLungeShare = 0.6f;

// [SECTION] Measuring the model at rest

enum Side { kLeft = 0, kRight = 1 };

Side SideOf(Vec3 point) {
    return point.x < 0 ? kLeft : kRight;
}

Vec3 Column(const Mat4& frame, int axis) {
    return {frame.m[axis][0], frame.m[axis][1], frame.m[axis][2]};
}

Vec3 Origin(const Mat4& frame) {
    return Column(frame, 3);
}

float Component(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

int LongestAxis(Vec3 size) {
    if (size.x >= size.y && size.x >= size.z) {
        return 0;
    }
    return size.y >= size.z ? 1 : 2;
}

// The middle of the part's top (sign 1) or bottom (sign -1) face along its own y.
Vec3 EndAlongY(const Mat4& frame, Vec3 size, float sign) {
    return Origin(frame) + Column(frame, 1) * (sign * size.y * 0.5f);
}

// The end of the part's longest axis nearer the model's upright centre line: where a wing, a
// tail or a weapon with no hand to hold it joins the model.
Vec3 InnerEnd(const Mat4& frame, Vec3 size) {
    int axis = LongestAxis(size);
    Vec3 half = Column(frame, axis) * (Component(size, axis) * 0.5f);
    Vec3 a = Origin(frame) + half;
    Vec3 b = Origin(frame) - half;
    return a.x * a.x + a.z * a.z <= b.x * b.x + b.z * b.z ? a : b;
}

// Half the extent, along the model's axes, of the box that holds the part.
Vec3 HalfExtent(const Mat4& frame, Vec3 size) {
    Vec3 half;
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 edge = Column(frame, axis) * (Component(size, axis) * 0.5f);
        half += Vec3{std::fabs(edge.x), std::fabs(edge.y), std::fabs(edge.z)};
    }
    return half;
}

Vec3 NearestOnSegment(Vec3 a, Vec3 b, Vec3 point) {
    Vec3 ab = b - a;
    float length2 = Dot(ab, ab);
    float t = length2 > 1e-12f ? Clamp01(Dot(point - a, ab) / length2) : 0.0f;
    return a + ab * t;
}

// How the weapon is held, from its shape and the hand that holds it: upright is a bow (drawn),
// far longer than the arm and level is a spear (thrust, kept level), anything else is swung
// with the arm; with no arm on its side, it swings about its own inner end.
enum class Grip { Swing, Thrust, Draw, Unheld };

struct Arm {
    bool present = false;
    Vec3 shoulder;
    Vec3 hand;
    float length = 0;
};

struct Rig {
    bool flies = false;  // has wings: hovers as a whole and flaps instead of walking
    bool tall = true;    // taller than deep: falls over backwards (else slumps down)
    float hipHeight = 0;
    float height = 0;  // top of the model (weapons aside) above its ground
    float ground = 0;  // the model's ground: y = 0, or its lowest point if that is lower
    float lowest = 0;
    float back = 0;  // the back-most point (weapons aside), the edge it falls over
    float headLowest = 0;
    Arm arms[2];
    bool hasWingRoot[2] = {false, false};
    Vec3 wingRoot[2];
    int weapon = -1;  // the longest weapon part, which says how the weapon is held
    Grip grip = Grip::Unheld;
    Side weaponSide = kRight;
    Vec3 weaponPivot;     // where the hand holds it (or its inner end when unheld)
    float dropAngle = 0;  // degrees about x that lay the weapon along the body as it falls
};

bool IsChild(const std::vector<ModelPart>& parts, size_t index) {
    int parent = parts[index].parent;
    return parent >= 0 && static_cast<size_t>(parent) < index;
}

Rig Measure(const std::vector<ModelPart>& parts, const std::vector<Mat4>& rest) {
    Rig rig;
    float weaponLength = 0;
    bool anyBounds = false;
    bool anyHead = false;
    Vec3 low{1e30f, 1e30f, 1e30f};
    Vec3 high = -low;
    for (size_t i = 0; i < parts.size(); ++i) {
        const ModelPart& part = parts[i];
        const Mat4& frame = rest[i];
        Vec3 centre = Origin(frame);
        if (part.role != PartRole::Weapon) {
            Vec3 half = HalfExtent(frame, part.size);
            Vec3 lo = centre - half;
            Vec3 hi = centre + half;
            anyBounds = true;
            low = {std::min(low.x, lo.x), std::min(low.y, lo.y), std::min(low.z, lo.z)};
            high = {std::max(high.x, hi.x), std::max(high.y, hi.y), std::max(high.z, hi.z)};
            if (part.role == PartRole::Head) {
                rig.headLowest = anyHead ? std::min(rig.headLowest, lo.y) : lo.y;
                anyHead = true;
            }
        }
        switch (part.role) {
            case PartRole::Leg:
                rig.hipHeight = std::max(rig.hipHeight, EndAlongY(frame, part.size, 1).y);
                break;
            case PartRole::Arm: {
                Vec3 shoulder = EndAlongY(frame, part.size, 1);
                Arm& arm = rig.arms[SideOf(shoulder)];
                if (!arm.present) {
                    arm = {true, shoulder, EndAlongY(frame, part.size, -1), part.size.y};
                }
                break;
            }
            case PartRole::Wing: {
                rig.flies = true;
                Side side = SideOf(centre);
                Vec3 root = InnerEnd(frame, part.size);
                if (!rig.hasWingRoot[side] || std::fabs(root.x) < std::fabs(rig.wingRoot[side].x)) {
                    rig.wingRoot[side] = root;
                    rig.hasWingRoot[side] = true;
                }
                break;
            }
            case PartRole::Weapon: {
                float length = Component(part.size, LongestAxis(part.size));
                if (rig.weapon < 0 || length > weaponLength) {
                    rig.weapon = static_cast<int>(i);
                    weaponLength = length;
                }
                break;
            }
            default:
                break;
        }
    }
    rig.lowest = anyBounds ? low.y : 0;
    rig.ground = std::min(0.0f, rig.lowest);
    rig.height = anyBounds ? high.y - rig.ground : 0;
    rig.back = anyBounds ? low.z : 0;
    rig.tall = !anyBounds || high.y - low.y >= high.z - low.z;
    if (!anyHead) {
        rig.headLowest = rig.lowest;
    }

    if (rig.weapon >= 0) {
        const ModelPart& part = parts[static_cast<size_t>(rig.weapon)];
        const Mat4& frame = rest[static_cast<size_t>(rig.weapon)];
        int axis = LongestAxis(part.size);
        Vec3 along = Column(frame, axis);
        Vec3 half = along * (Component(part.size, axis) * 0.5f);
        rig.weaponSide = SideOf(Origin(frame));
        const Arm& arm = rig.arms[rig.weaponSide];
        if (!arm.present) {
            rig.grip = Grip::Unheld;
            rig.weaponPivot = InnerEnd(frame, part.size);
        } else {
            if (std::fabs(along.y) > 0.7f) {
                rig.grip = Grip::Draw;
            } else if (weaponLength > 2.5f * arm.length) {
                rig.grip = Grip::Thrust;
            } else {
                rig.grip = Grip::Swing;
            }
            rig.weaponPivot =
                NearestOnSegment(Origin(frame) - half, Origin(frame) + half, arm.hand);
        }
        // The turn about x that brings the weapon's length nearest to upright, tip down when
        // it is held level.
        float tilt = std::atan2(along.z, along.y) * kRadToDeg;
        if (tilt >= 90) {
            tilt -= 180;
        } else if (tilt < -90) {
            tilt += 180;
        }
        rig.dropAngle = -tilt;
    }
    return rig;
}

// [SECTION] The clip's angles at this time

struct Drive {
    float leg[2] = {0, 0};      // degrees about x; positive swings the foot back
    float arm[2] = {0, 0};      // degrees about x; negative raises the hand forward
    float armPull[2] = {0, 0};  // metres along z; negative draws the hand back
    float unheldSwing = 0;      // degrees about x for a weapon no hand holds
    float wingFlap = 0;         // degrees; positive lifts the wing tips
    float tailSway = 0;         // degrees about y
    float bob = 0;              // metres up: the upper body, or the whole model when it flies
    float lunge = 0;            // metres forward, the whole model
    Vec3 headShift;             // metres
    float weaponDrop = 0;       // 0 to 1 of rig.dropAngle
    float fallAngle = 0;        // degrees backwards, for a tall model
    float sink = 0;             // metres down, for a model deeper than tall
};

float StridePeriod(const Rig& rig) {
    if (rig.flies) {
        return kWingbeatSeconds;
    }
    if (rig.hipHeight <= 0) {
        return kStrideSeconds;
    }
    return Clamp(kStrideSeconds * std::sqrt(rig.hipHeight / kStrideHipHeight), 0.5f, 1.6f);
}

void DriveIdle(const Rig& rig, float time, Drive& drive) {
    float phase = Phase(time, StridePeriod(rig) * kStridesPerBreath);
    // Bobs only ever rise from the rest pose, so nothing standing on the ground sinks into it.
    drive.bob = (rig.flies ? 0.02f : 0.01f) * rig.height * 0.5f * (1 - std::cos(phase));
    drive.wingFlap = 8 * std::sin(phase);
    drive.tailSway = 5 * std::sin(phase - kPi / 2);
}

void DriveMove(const Rig& rig, float time, Drive& drive) {
    float phase = Phase(time, StridePeriod(rig));
    float step = std::sin(phase);
    // Dangling legs paddle a little in flight; walking legs stride.
    float legSwing = rig.flies ? 12.0f : 32.0f;
    drive.leg[kLeft] = legSwing * step;
    drive.leg[kRight] = -legSwing * step;
    drive.arm[kLeft] = -22 * step;
    drive.arm[kRight] = 22 * step;
    if (rig.flies) {
        drive.wingFlap = 35 * step;
        // Rises on the downstroke.
        drive.bob = 0.04f * rig.height * 0.5f * (1 - step);
    } else {
        // Highest as the legs pass each other, twice a stride.
        drive.bob = 0.05f * rig.hipHeight * 0.5f * (1 + std::cos(2 * phase));
    }
    drive.tailSway = 15 * std::sin(phase - kPi / 2);
}

void DriveAttack(const Rig& rig, float t, Drive& drive) {
    Side held = rig.weaponSide;
    Side other = held == kLeft ? kRight : kLeft;
    switch (rig.weapon < 0 ? Grip::Unheld : rig.grip) {
        case Grip::Swing:
            drive.arm[held] = Sample(kSwingArm, t);
            drive.arm[other] = Sample(kBraceArm, t);
            break;
        case Grip::Thrust:
            drive.arm[held] = Sample(kThrustArm, t);
            drive.arm[other] = Sample(kBraceArm, t);
            break;
        case Grip::Draw:
            drive.arm[held] = Sample(kBowArm, t);
            drive.arm[other] = Sample(kDrawArm, t);
            drive.armPull[other] = -Sample(kDrawPull, t) * rig.arms[other].length;
            break;
        case Grip::Unheld:
            drive.unheldSwing = Sample(kSwingArm, t);
            break;
    }
    if (rig.weapon < 0) {
        float lunge = Sample(kLunge, t) * rig.height;
        drive.lunge = lunge;
        drive.headShift = Vec3{0, -0.25f, 1} * (kHeadLungeShare * lunge);
    }
    float beats = std::sin(2 * kPi * 2 * t);
    drive.wingFlap = 30 * beats;
    if (rig.flies) {
        drive.bob = 0.03f * rig.height * 0.5f * (1 - std::cos(2 * kPi * 2 * t));
    }
    drive.tailSway = 12 * std::sin(2 * kPi * t);
}

void DriveDeath(const Rig& rig, float t, Drive& drive) {
    float fall = Clamp01(t / kFallPart);
    float eased = fall * fall;  // gathers speed as it goes over
    drive.weaponDrop = fall * fall * (3 - 2 * fall);
    if (rig.tall) {
        // A small bounce as it lands.
        float landed = (t - kFallPart) / 0.15f;
        float bounce = landed > 0 && landed < 1 ? 6 * std::sin(kPi * landed) : 0.0f;
        drive.fallAngle = 90 * eased - bounce;
    } else {
        drive.sink = (rig.lowest - rig.ground) * eased;
        drive.headShift = Vec3{0, -0.7f * (rig.headLowest - rig.lowest) * eased, 0};
        drive.wingFlap = -25 * eased;
    }
}

Drive DriveAt(Clip clip, const Rig& rig, const PoseInput& pose) {
    Drive drive;
    float t = Clamp01(pose.normalizedTime);
    switch (clip) {
        case Clip::Idle:
            DriveIdle(rig, pose.stateTime, drive);
            break;
        case Clip::Move:
            DriveMove(rig, pose.stateTime, drive);
            break;
        case Clip::Attack:
            DriveAttack(rig, t, drive);
            break;
        case Clip::Death:
            DriveDeath(rig, t, drive);
            break;
        case Clip::Rest:
            break;
    }
    return drive;
}

// [SECTION] Moving the parts

// The clip's turns as rotations, made once per call and shared by the parts.
struct Turns {
    Quat leg[2], arm[2], wing[2];
    Quat tail, weaponDrop, unheldSwing;
};

Quat Turn(float degrees, Vec3 axis) {
    return degrees == 0 ? Quat::Identity() : Quat::AngleAxis(degrees, axis);
}

Turns TurnsOf(const Rig& rig, const Drive& drive) {
    Turns turns;
    for (int side : {kLeft, kRight}) {
        turns.leg[side] = Turn(drive.leg[side], Vec3::Right());
        turns.arm[side] = Turn(drive.arm[side], Vec3::Right());
        // Lifting a wing tip turns the right wing one way about the forward axis, the left the
        // other.
        float flap = side == kRight ? drive.wingFlap : -drive.wingFlap;
        turns.wing[side] = Turn(flap, Vec3::Forward());
    }
    turns.tail = Turn(drive.tailSway, Vec3::Up());
    turns.weaponDrop = Turn(rig.dropAngle * drive.weaponDrop, Vec3::Right());
    turns.unheldSwing = Turn(drive.unheldSwing, Vec3::Right());
    return turns;
}

// A turn as the columns of its matrix: turning points with it is cheaper than with the quaternion,
// and each turn is applied to many parts' frames.
struct Rotation {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Vec3 operator*(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    Rotation operator*(const Rotation& o) const { return {*this * o.x, *this * o.y, *this * o.z}; }
};

Rotation RotationOf(Quat q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)},
            {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)},
            {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)}};
}

// A rigid motion in model space: a turn about the origin, then a move. Most parts only move
// (or stay), which is cheaper to apply than a turn.
struct Motion {
    Rotation turn;
    Vec3 move;
    bool turns = false;
};

Motion Moving(Vec3 move) {
    return {Rotation{}, move, false};
}

// Turning by `turn` about `pivot`, then moving by `shift`.
Motion About(Vec3 pivot, Quat turn, Vec3 shift = {}) {
    Rotation rotation = RotationOf(turn);
    return {rotation, pivot + shift - rotation * pivot, true};
}

// `inner`, then `outer`.
Motion Then(const Motion& inner, const Motion& outer) {
    if (!outer.turns) {
        return {inner.turn, inner.move + outer.move, inner.turns};
    }
    return {outer.turn * inner.turn, outer.turn * inner.move + outer.move, true};
}

Vec3 Apply(const Motion& motion, Vec3 point) {
    return (motion.turns ? motion.turn * point : point) + motion.move;
}

Mat4 Apply(const Motion& motion, const Mat4& frame) {
    Mat4 out = frame;
    for (int column = 0; column < 4; ++column) {
        Vec3 v = motion.turns ? motion.turn * Column(frame, column) : Column(frame, column);
        if (column == 3) {
            v += motion.move;
        }
        out.m[column][0] = v.x;
        out.m[column][1] = v.y;
        out.m[column][2] = v.z;
    }
    return out;
}

Motion ArmMotion(const Arm& arm, Side side, const Drive& drive, const Turns& turns) {
    return About(arm.shoulder, turns.arm[side], {0, 0, drive.armPull[side]});
}

Motion WeaponMotion(const ModelPart& part, const Mat4& rest, const Rig& rig, const Drive& drive,
                    const Turns& turns) {
    Motion drop = About(rig.weaponPivot, turns.weaponDrop);
    if (part.role == PartRole::Weapon && rig.grip == Grip::Unheld) {
        return Then(drop, About(rig.weaponPivot, turns.unheldSwing));
    }
    Side side = SideOf(Origin(rest));
    const Arm& arm = rig.arms[side];
    if (!arm.present) {
        return part.role == PartRole::Weapon ? drop : Motion{};
    }
    Motion withArm = ArmMotion(arm, side, drive, turns);
    if (part.role != PartRole::Weapon) {
        return withArm;
    }
    // A bow stays upright and a spear level: they go where the hand goes without turning.
    if (rig.grip == Grip::Draw || rig.grip == Grip::Thrust) {
        withArm = Moving(Apply(withArm, arm.hand) - arm.hand);
    }
    return Then(drop, withArm);
}

// The part's own motion in model space, from its rest frame.
Motion OwnMotion(const ModelPart& part, const Mat4& rest, const Rig& rig, const Drive& drive,
                 const Turns& turns) {
    switch (part.role) {
        case PartRole::Leg: {
            Vec3 hip = EndAlongY(rest, part.size, 1);
            return About(hip, turns.leg[SideOf(hip)]);
        }
        case PartRole::Arm: {
            Vec3 shoulder = EndAlongY(rest, part.size, 1);
            return ArmMotion({true, shoulder, {}, part.size.y}, SideOf(shoulder), drive, turns);
        }
        case PartRole::Weapon:
        case PartRole::Shield:
            return WeaponMotion(part, rest, rig, drive, turns);
        case PartRole::Wing: {
            Side side = SideOf(Origin(rest));
            Vec3 root = rig.hasWingRoot[side] ? rig.wingRoot[side] : InnerEnd(rest, part.size);
            return About(root, turns.wing[side]);
        }
        case PartRole::Tail:
            return About(InnerEnd(rest, part.size), turns.tail);
        case PartRole::Head:
            return Moving(drive.headShift);
        case PartRole::Body:
        case PartRole::Prop:
            break;
    }
    return {};
}

// A part carried by a limb, a head or a weapon moves with it and adds no motion of its own;
// a part hung on a body or a prop still moves by its role.
bool RidesOnLimb(const std::vector<ModelPart>& parts, size_t index) {
    while (IsChild(parts, index)) {
        index = static_cast<size_t>(parts[index].parent);
        PartRole role = parts[index].role;
        if (role != PartRole::Body && role != PartRole::Prop) {
            return true;
        }
    }
    return false;
}

// The part's frame in its parent's: as Mat4::TRS(offset, rotation, 1) gives it, made the cheap way
// since every part of every model needs one each frame.
Mat4 LocalFrame(const ModelPart& part) {
    Rotation turn = RotationOf(part.rotation);
    Mat4 frame;
    const Vec3 columns[4] = {turn.x, turn.y, turn.z, part.offset};
    for (int column = 0; column < 4; ++column) {
        frame.m[column][0] = columns[column].x;
        frame.m[column][1] = columns[column].y;
        frame.m[column][2] = columns[column].z;
    }
    return frame;
}

void ApplySize(Mat4& frame, Vec3 size) {
    for (int row = 0; row < 3; ++row) {
        frame.m[0][row] *= size.x;
        frame.m[1][row] *= size.y;
        frame.m[2][row] *= size.z;
    }
}

}  // namespace

void PoseModel(const std::vector<ModelPart>& parts, const PoseInput& pose, std::vector<Mat4>& out) {
    out.resize(parts.size());
    // The rest frames first, as PartToModel gives them, parent before child.
    for (size_t i = 0; i < parts.size(); ++i) {
        Mat4 local = LocalFrame(parts[i]);
        out[i] = IsChild(parts, i) ? out[static_cast<size_t>(parts[i].parent)] * local : local;
    }
    Clip clip = ClipNamed(pose.clip);
    if (clip == Clip::Rest) {
        for (size_t i = 0; i < parts.size(); ++i) {
            ApplySize(out[i], parts[i].size);
        }
        return;
    }

    Rig rig = Measure(parts, out);
    Drive drive = DriveAt(clip, rig, pose);
    Turns turns = TurnsOf(rig, drive);
    Motion upperBody = Moving({0, drive.bob - drive.sink, drive.lunge});
    Motion legs = Moving({0, (rig.flies ? drive.bob : 0.0f) - drive.sink, drive.lunge});

    // Walked in order, so a parent is posed before its children; out[i] holds the rest frame
    // until part i is posed.
    for (size_t i = 0; i < parts.size(); ++i) {
        const ModelPart& part = parts[i];
        if (!IsChild(parts, i)) {
            Motion whole = part.role == PartRole::Leg ? legs : upperBody;
            out[i] = Apply(Then(OwnMotion(part, out[i], rig, drive, turns), whole), out[i]);
            continue;
        }
        const Mat4& parentPosed = out[static_cast<size_t>(part.parent)];
        if (RidesOnLimb(parts, i)) {
            out[i] = parentPosed * LocalFrame(part);
        } else {
            // Its own motion happens in the rest pose, then it goes where its parent went.
            Mat4 parentRest = PartToModel(parts, static_cast<size_t>(part.parent));
            Mat4 moved = Apply(OwnMotion(part, out[i], rig, drive, turns), out[i]);
            out[i] = parentPosed * parentRest.Inverse() * moved;
        }
    }

    Motion fall =
        About({0, rig.ground, rig.back}, Quat::AngleAxis(-drive.fallAngle, Vec3::Right()));
    for (size_t i = 0; i < parts.size(); ++i) {
        if (drive.fallAngle != 0) {
            out[i] = Apply(fall, out[i]);
        }
        ApplySize(out[i], parts[i].size);
    }
}

}  // namespace engine
