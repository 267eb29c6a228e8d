// Turning toward the motion: the shortcuts for agents that already face their motion or turn at
// their full rate must give the very rotation (bit for bit) that measuring the angle gives, on
// ordinary, boundary and broken inputs, and for many turn rates at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/facing_turn.h"

namespace {

using engine::FacingTurn;
using engine::Quat;

// The turn as measured: the arctangent of the two, limited to the rate.
std::optional<Quat> measuredTurn(float cross, float along, float maxTurn) {
    const float angle = std::atan2(cross, along) * engine::kRadToDeg;
    if (!(std::fabs(angle) > FacingTurn::kTolerance)) {
        return std::nullopt;
    }
    return Quat::AngleAxis(std::clamp(angle, -maxTurn, maxTurn), engine::Vec3::Up());
}

bool sameBits(const std::optional<Quat>& a, const std::optional<Quat>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    if (!a) {
        return true;
    }
    const float left[4] = {a->x, a->y, a->z, a->w};
    const float right[4] = {b->x, b->y, b->z, b->w};
    for (int k = 0; k < 4; ++k) {
        if (std::bit_cast<uint32_t>(left[k]) != std::bit_cast<uint32_t>(right[k])) {
            return false;
        }
    }
    return true;
}

// (cross, along) of a motion `degrees` away from the facing, scaled by `length`.
struct Motion {
    float cross;
    float along;
};
Motion motionAt(double degrees, double length) {
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(radians) * length),
            static_cast<float>(std::cos(radians) * length)};
}

void expectSameAsMeasured(FacingTurn& turn, float cross, float along, float maxTurn) {
    EXPECT_TRUE(sameBits(turn.Toward(cross, along, maxTurn), measuredTurn(cross, along, maxTurn)))
        << "cross " << cross << " along " << along << " maxTurn " << maxTurn;
}

TEST(NavFacingTurn, BoundaryAndBrokenInputsTurnAsMeasured) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float maxTurns[] = {2.0f,  0.0f,  1e-3f,  2e-3f,  2.1e-3f, 79.9f,
                              80.0f, 85.0f, 179.0f, 360.0f, 1e6f,    kInf};
    const Motion motions[] = {
        {0.0f, 1.0f},   {-0.0f, 1.0f},  {0.0f, -1.0f},  {-0.0f, -1.0f}, {1.0f, 0.0f},
        {-1.0f, 0.0f},  {1.0f, -0.0f},  {0.0f, 0.0f},   {-0.0f, -0.0f}, {1e-30f, 1.0f},
        {1.0f, 1e-30f}, {1.0f, -1e30f}, {kInf, 1.0f},   {-kInf, 1.0f},  {1.0f, kInf},
        {1.0f, -kInf},  {kInf, kInf},   {kInf, -kInf},  {kNaN, 1.0f},   {1.0f, kNaN},
        {kNaN, -1.0f},  {1e-45f, 1.0f}, {1.0f, 1e-45f}, {3e38f, 3e38f}, {-3e38f, 1e-38f},
    };
    for (float maxTurn : maxTurns) {
        FacingTurn turn;
        for (const Motion& m : motions) {
            expectSameAsMeasured(turn, m.cross, m.along, maxTurn);
        }
        // Around the tolerance, around the full turn either way, and around a right angle.
        for (double degrees : {1e-3, 0.99e-3, 1.01e-3, double(maxTurn), 90.0, 180.0}) {
            for (double nudge : {-1e-4, -1e-7, 0.0, 1e-7, 1e-4}) {
                for (double side : {1.0, -1.0}) {
                    const Motion m = motionAt(side * degrees * (1 + nudge), 3.5);
                    expectSameAsMeasured(turn, m.cross, m.along, maxTurn);
                }
            }
        }
    }
}

TEST(NavFacingTurn, ManyMotionsAndRatesTurnAsMeasured) {
    // More rates than are kept at once, met in turn, so that kept rates are replaced.
    const float maxTurns[] = {2.0f, 1.5f, 3.0f, 12.0f, 0.5f, 2.0f, 60.0f};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> anyAngle(-180.0, 180.0);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    FacingTurn turn;
    for (int k = 0; k < 200000; ++k) {
        const float maxTurn = maxTurns[k % std::size(maxTurns)];
        double degrees = anyAngle(random);
        switch (k % 4) {
            case 0:  // near the tolerance
                degrees = FacingTurn::kTolerance * (1 + 0.05 * unit(random));
                break;
            case 1:  // near the full turn
                degrees = maxTurn * (1 + 0.05 * unit(random));
                break;
            case 2:  // small
                degrees *= 1e-2;
                break;
            default:
                break;
        }
        if (k % 8 >= 4) {
            degrees = -degrees;
        }
        const Motion m = motionAt(degrees, std::pow(10.0, exponent(random)));
        expectSameAsMeasured(turn, m.cross, m.along, maxTurn);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
