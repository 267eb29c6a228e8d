// Posing primitive models by clip: rest for unknown clips, striding legs about fixed hips, a
// stride that loops, a weapon blow that peaks at the attack time, a fall that ends lying on the
// ground, wings that beat together, held weapons that keep their bearing, children that follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/render/model_pose.h"

namespace {

using engine::Mat4;
using engine::ModelPart;
using engine::PartRole;
using engine::PoseInput;
using engine::PrimitiveShape;
using engine::Quat;
using engine::Vec3;

ModelPart Part(PrimitiveShape shape, PartRole role, Vec3 size, Vec3 offset, Vec3 euler = {},
               int parent = -1) {
    ModelPart part;
    part.shape = shape;
    part.role = role;
    part.size = size;
    part.offset = offset;
    part.rotation = Quat::Euler(euler);
    part.parent = parent;
    return part;
}

// A soldier as the unit templates build one: legs, body, head, arms, a sword held forward in the
// right hand and a shield on the left.
enum SoldierPart { kLegLeft, kLegRight, kBody, kHead, kArmRight, kArmLeft, kSword, kShield };
std::vector<ModelPart> Soldier() {
    using enum PrimitiveShape;
    return {
        Part(Box, PartRole::Leg, {0.18f, 0.6f, 0.18f}, {-0.12f, 0.3f, 0}),
        Part(Box, PartRole::Leg, {0.18f, 0.6f, 0.18f}, {0.12f, 0.3f, 0}),
        Part(Box, PartRole::Body, {0.5f, 0.6f, 0.32f}, {0, 0.9f, 0}),
        Part(Sphere, PartRole::Head, {0.32f, 0.32f, 0.32f}, {0, 1.38f, 0}),
        Part(Box, PartRole::Arm, {0.14f, 0.5f, 0.14f}, {0.33f, 0.95f, 0}),
        Part(Box, PartRole::Arm, {0.14f, 0.5f, 0.14f}, {-0.33f, 0.95f, 0}),
        Part(Box, PartRole::Weapon, {0.08f, 0.08f, 0.8f}, {0.36f, 0.9f, 0.4f}),
        Part(Box, PartRole::Shield, {0.08f, 0.55f, 0.45f}, {-0.36f, 0.9f, 0.1f}),
    };
}

// A winged beast, deeper than tall: a body lying along z, a head in front, wings drooping a
// little, a tail behind, short legs hanging under it.
enum BeastPart { kBeastBody, kBeastHead, kWingLeft, kWingRight };
std::vector<ModelPart> Beast() {
    using enum PrimitiveShape;
    return {
        Part(Capsule, PartRole::Body, {0.8f, 1.7f, 0.8f}, {0, 1.5f, 0}, {90, 0, 0}),
        Part(Sphere, PartRole::Head, {0.56f, 0.5f, 0.62f}, {0, 1.82f, 0.98f}),
        Part(Box, PartRole::Wing, {1.5f, 0.06f, 0.85f}, {-1.0f, 1.72f, -0.1f}, {0, 0, 12}),
        Part(Box, PartRole::Wing, {1.5f, 0.06f, 0.85f}, {1.0f, 1.72f, -0.1f}, {0, 0, -12}),
        Part(Cone, PartRole::Tail, {0.34f, 1.1f, 0.34f}, {0, 1.42f, -1.25f}, {-90, 0, 0}),
        Part(Box, PartRole::Leg, {0.14f, 0.5f, 0.14f}, {-0.25f, 0.98f, 0.2f}),
        Part(Box, PartRole::Leg, {0.14f, 0.5f, 0.14f}, {0.25f, 0.98f, 0.2f}),
    };
}

// Points on the unit primitives that the posed matrices place.
constexpr Vec3 kTop{0, 0.5f, 0};
constexpr Vec3 kBottom{0, -0.5f, 0};
constexpr Vec3 kFront{0, 0, 0.5f};
constexpr Vec3 kBack{0, 0, -0.5f};

Vec3 Origin(const Mat4& frame) {
    return frame.TransformPoint(Vec3::Zero());
}

std::vector<Mat4> Pose(const std::vector<ModelPart>& parts, std::string_view clip, float stateTime,
                       float normalizedTime = 0) {
    std::vector<Mat4> out;
    engine::PoseModel(parts, PoseInput{clip, stateTime, normalizedTime}, out);
    return out;
}

std::vector<Mat4> Rest(const std::vector<ModelPart>& parts) {
    std::vector<Mat4> rest;
    for (size_t i = 0; i < parts.size(); ++i) {
        rest.push_back(engine::PartToModel(parts, i) * Mat4::TRS({}, {}, parts[i].size));
    }
    return rest;
}

float MaxDifference(const Mat4& a, const Mat4& b) {
    float most = 0;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            most = std::max(most, std::fabs(a.m[c][r] - b.m[c][r]));
        }
    }
    return most;
}

void ExpectSamePose(const std::vector<Mat4>& a, const std::vector<Mat4>& b, float tolerance,
                    const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_LT(MaxDifference(a[i], b[i]), tolerance) << what << ", part " << i;
    }
}

// The lowest and highest corner of every part's box.
struct Heights {
    float lowest = 1e9f, highest = -1e9f;
};
Heights HeightsOf(const std::vector<Mat4>& pose) {
    Heights h;
    for (const Mat4& frame : pose) {
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                       corner & 4 ? 0.5f : -0.5f};
            float y = frame.TransformPoint(local).y;
            h.lowest = std::min(h.lowest, y);
            h.highest = std::max(h.highest, y);
        }
    }
    return h;
}

TEST(ModelPose, UnknownClipsStandAtRest) {
    std::vector<ModelPart> parts = Soldier();
    // A child turned on its parent, to see the frames compose as PartToModel composes them.
    parts.push_back(Part(PrimitiveShape::Cone, PartRole::Head, {0.1f, 0.3f, 0.1f}, {0, 0.2f, 0},
                         {20, 30, 0}, kHead));
    for (std::string_view clip : {"", "Dance", "idle"}) {
        std::vector<Mat4> out(20);  // stale entries from a bigger model go
        engine::PoseModel(parts, PoseInput{clip, 3.7f, 0.6f}, out);
        ExpectSamePose(out, Rest(parts), 1e-6f, clip.data());
    }
}

TEST(ModelPose, MoveSwingsTheLegsInOppositeStepsAboutFixedHips) {
    std::vector<ModelPart> parts = Soldier();
    std::vector<Mat4> rest = Rest(parts);
    bool sawStride = false;
    for (float t = 0; t < 1.6f; t += 0.05f) {
        std::vector<Mat4> pose = Pose(parts, "Move", t);
        for (int leg : {kLegLeft, kLegRight}) {
            Vec3 hip = pose[leg].TransformPoint(kTop);
            Vec3 restHip = rest[leg].TransformPoint(kTop);
            EXPECT_LT(engine::Distance(hip, restHip), 1e-5f) << "t " << t;
        }
        float leftFoot = pose[kLegLeft].TransformPoint(kBottom).z;
        float rightFoot = pose[kLegRight].TransformPoint(kBottom).z;
        float leftHand = pose[kArmLeft].TransformPoint(kBottom).z;
        EXPECT_NEAR(leftFoot, -rightFoot, 1e-5f) << "t " << t;
        // Each arm swings against the leg on its side.
        EXPECT_TRUE(leftFoot * leftHand <= 1e-6f) << "t " << t;
        sawStride = sawStride || std::fabs(leftFoot) > 0.2f;
    }
    EXPECT_TRUE(sawStride);
    // The body rides up and down over the steps; the hips stay put.
    float lowest = 1e9f, highest = -1e9f;
    for (float t = 0; t < 0.8f; t += 0.02f) {
        float y = Origin(Pose(parts, "Move", t)[kBody]).y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest - lowest, 0.01f);
}

TEST(ModelPose, MoveRepeatsEveryStride) {
    // A soldier with hips at 0.6 takes a stride, one step with each leg, in 0.8 s.
    constexpr float kStride = 0.8f;
    std::vector<ModelPart> parts = Soldier();
    for (float t : {0.03f, 0.17f, 0.33f, 0.61f}) {
        std::vector<Mat4> now = Pose(parts, "Move", t);
        ExpectSamePose(now, Pose(parts, "Move", t + kStride), 1e-4f, "a stride later");
        ExpectSamePose(now, Pose(parts, "Move", t + 300 * kStride), 1e-3f, "after 4 minutes");
        // Half a stride on, the legs have traded places.
        std::vector<Mat4> half = Pose(parts, "Move", t + kStride / 2);
        EXPECT_NEAR(half[kLegLeft].TransformPoint(kBottom).z,
                    now[kLegRight].TransformPoint(kBottom).z, 1e-4f);
    }
}

TEST(ModelPose, AttackStrikesFastestAtTheAttackTimeAndStartsAndEndsAtRest) {
    std::vector<ModelPart> parts = Soldier();
    ExpectSamePose(Pose(parts, "Attack", 0, 0), Rest(parts), 1e-4f, "clip start");
    ExpectSamePose(Pose(parts, "Attack", 1, 1), Rest(parts), 1e-4f, "clip end");

    constexpr int kSteps = 100;
    float fastest = 0, fastestAt = -1;
    float grip = -1;
    Vec3 tip = Pose(parts, "Attack", 0, 0)[kSword].TransformPoint(kFront);
    for (int step = 1; step <= kSteps; ++step) {
        float t = static_cast<float>(step) / kSteps;
        std::vector<Mat4> pose = Pose(parts, "Attack", t, t);
        Vec3 next = pose[kSword].TransformPoint(kFront);
        if (engine::Distance(next, tip) > fastest) {
            fastest = engine::Distance(next, tip);
            fastestAt = t;
        }
        tip = next;
        // The sword stays in the hand that swings it.
        float handToHilt = engine::Distance(pose[kArmRight].TransformPoint(kBottom),
                                            pose[kSword].TransformPoint(kBack));
        if (grip < 0) {
            grip = handToHilt;
        }
        EXPECT_NEAR(handToHilt, grip, 1e-4f) << "t " << t;
    }
    EXPECT_GE(fastestAt, 0.35f);
    EXPECT_LE(fastestAt, 0.5f);
    EXPECT_GT(fastest, 0.05f);
}

TEST(ModelPose, HeldWeaponsKeepTheirBearingAndGoForward) {
    using enum PrimitiveShape;
    // A spear far longer than the arm is thrust level; an upright bow is held out upright.
    struct Case {
        const char* name;
        ModelPart weapon;
        Vec3 lengthAxis;  // of the unit primitive
    };
    const Case cases[] = {
        {"spear",
         Part(Cylinder, PartRole::Weapon, {0.06f, 1.7f, 0.06f}, {0.36f, 1.0f, 0.35f}, {90, 0, 0}),
         {0, 1, 0}},
        {"bow",
         Part(Box, PartRole::Weapon, {0.05f, 0.95f, 0.06f}, {0.36f, 1.0f, 0.22f}),
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<ModelPart> parts = Soldier();
        parts[kSword] = c.weapon;
        std::vector<Mat4> rest = Rest(parts);
        std::vector<Mat4> strike = Pose(parts, "Attack", 0.45f, 0.45f);
        Vec3 before = engine::Normalize(rest[kSword].TransformVector(c.lengthAxis));
        Vec3 after = engine::Normalize(strike[kSword].TransformVector(c.lengthAxis));
        EXPECT_GT(engine::Dot(before, after), 0.999f) << c.name;
        EXPECT_GT(Origin(strike[kSword]).z, Origin(rest[kSword]).z + 0.2f) << c.name;
    }
}

TEST(ModelPose, DeathEndsLyingOnTheGround) {
    struct Case {
        const char* name;
        std::vector<ModelPart> parts;
        float highestShare;  // of its standing height, once down
    };
    const Case cases[] = {{"soldier", Soldier(), 0.4f}, {"beast", Beast(), 0.6f}};
    for (const Case& c : cases) {
        float standing = HeightsOf(Rest(c.parts)).highest;
        for (float t = 0; t <= 1.0f; t += 0.05f) {
            EXPECT_GT(HeightsOf(Pose(c.parts, "Death", t, t)).lowest, -0.05f)
                << c.name << " t " << t;
        }
        std::vector<Mat4> down = Pose(c.parts, "Death", 1.5f, 1);
        Heights h = HeightsOf(down);
        EXPECT_LT(h.lowest, 0.05f) << c.name;
        EXPECT_LT(h.highest, c.highestShare * standing) << c.name;
        ExpectSamePose(Pose(c.parts, "Death", 1.0f, 0.7f), down, 1e-5f, "stays down");
    }
    // A standing model goes over backwards: its head ends behind its feet.
    std::vector<Mat4> down = Pose(Soldier(), "Death", 1.5f, 1);
    EXPECT_LT(Origin(down[kHead]).z, Origin(down[kLegLeft]).z - 0.5f);
    EXPECT_LT(down[kHead].TransformPoint(kTop).y, 0.35f);
}

TEST(ModelPose, WingsBeatTogether) {
    std::vector<ModelPart> parts = Beast();
    std::vector<Mat4> rest = Rest(parts);
    // The outer ends of the wings, which point away from the body along their own x.
    Vec3 leftTip{-0.5f, 0, 0}, rightTip{0.5f, 0, 0};
    // Tip heights over the body, which bobs as it flies.
    float restLift = rest[kWingLeft].TransformPoint(leftTip).y - Origin(rest[kBeastBody]).y;
    float highestLift = restLift;
    for (float t = 0; t < 0.7f; t += 0.05f) {
        std::vector<Mat4> pose = Pose(parts, "Move", t);
        float left = pose[kWingLeft].TransformPoint(leftTip).y;
        EXPECT_NEAR(left, pose[kWingRight].TransformPoint(rightTip).y, 1e-4f) << "t " << t;
        highestLift = std::max(highestLift, left - Origin(pose[kBeastBody]).y);
    }
    EXPECT_GT(highestLift, restLift + 0.5f);
}

TEST(ModelPose, ShieldsGoWithTheArmThatHoldsThem) {
    // Strapped to the left arm as its child, or standing free beside it: either way the shield
    // keeps its place on the arm.
    std::vector<ModelPart> strapped = Soldier();
    strapped[kShield] = Part(PrimitiveShape::Box, PartRole::Shield, {0.08f, 0.55f, 0.45f},
                             {-0.03f, -0.05f, 0.1f}, {0, 10, 0}, kArmLeft);
    struct Moment {
        std::string_view clip;
        float time;
    };
    for (const std::vector<ModelPart>& parts : {strapped, Soldier()}) {
        Vec3 armSize = parts[kArmLeft].size;
        Mat4 unsizeArm = Mat4::TRS({}, {}, {1 / armSize.x, 1 / armSize.y, 1 / armSize.z});
        auto onArm = [&](const std::vector<Mat4>& pose) {
            return (pose[kArmLeft] * unsizeArm).Inverse() * pose[kShield];
        };
        Mat4 atRest = onArm(Rest(parts));
        for (Moment m : {Moment{"Move", 0.2f}, Moment{"Attack", 0.3f}, Moment{"Death", 0.2f}}) {
            std::vector<Mat4> pose = Pose(parts, m.clip, m.time, m.time);
            EXPECT_LT(MaxDifference(onArm(pose), atRest), 1e-4f)
                << m.clip << (parts[kShield].parent < 0 ? ", free" : ", strapped");
            EXPECT_GT(MaxDifference(pose[kShield], Rest(parts)[kShield]), 0.01f) << m.clip;
        }
    }
}

}  // namespace
