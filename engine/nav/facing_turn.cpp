#include "engine/nav/facing_turn.h"

#include "engine/core/float_bits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {
// The margins below are a hundred times wider than rounding in the arctangent and the degree
// conversion could ever reach, so the shortcuts agree with the measured angle on every input.
constexpr double kMargin = 0.01;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
// A motion whose sideways part is less than this share of its forward part is surely within the
// tolerance (the tangent of an angle exceeds the angle).
constexpr double kFacingTangent = (1 - kMargin) * FacingTurn::kTolerance * kDegreesToRadians;
// Full turns are told without measuring only for rates well below a right angle a step (motion
// behind the facing is then always beyond a full turn) and well above the tolerance.
constexpr float kLargestKnownTurn = 80.0f;
constexpr float kSmallestKnownTurn = 2 * FacingTurn::kTolerance;
}  // namespace

std::optional<Quat> FacingTurn::Toward(float cross, float along, float maxTurn) {
    const Rate& known = rate(maxTurn);
    if (along > 0) {
        const double side = std::fabs(static_cast<double>(cross));
        const double ahead = along;
        if (side < ahead * kFacingTangent) {
            return std::nullopt;
        }
        if (known.fullTurnKnown && side > ahead * known.fullTurnTangent) {
            return cross > 0 ? known.left : known.right;
        }
    } else if (along <= 0 && (cross > 0 || cross < 0) && known.fullTurnKnown) {
        return cross > 0 ? known.left : known.right;
    }
    const float angle = std::atan2(cross, along) * kRadToDeg;
    if (!(std::fabs(angle) > kTolerance)) {
        return std::nullopt;
    }
    const float turn = std::clamp(angle, -maxTurn, maxTurn);
    const uint32_t turnBits = FloatBits(turn);
    if (turnBits == known.maxTurnBits) {
        return known.left;
    }
    if (turnBits == FloatBits(-maxTurn)) {
        return known.right;
    }
    return Quat::AngleAxis(turn, Vec3::Up());
}

const FacingTurn::Rate& FacingTurn::rate(float maxTurn) {
    const uint32_t bits = FloatBits(maxTurn);
    for (int k = 0; k < rateCount_; ++k) {
        if (rates_[k].maxTurnBits == bits) {
            return rates_[k];
        }
    }
    int slot = rateCount_;
    if (rateCount_ < kRates) {
        ++rateCount_;
    } else {
        slot = nextReplaced_;
        nextReplaced_ = (nextReplaced_ + 1) % kRates;
    }
    Rate& fresh = rates_[slot];
    fresh.maxTurnBits = bits;
    fresh.fullTurnKnown = maxTurn > kSmallestKnownTurn && maxTurn < kLargestKnownTurn;
    fresh.fullTurnTangent =
        fresh.fullTurnKnown ? std::tan((1 + kMargin) * maxTurn * kDegreesToRadians) : 0;
    fresh.left = Quat::AngleAxis(maxTurn, Vec3::Up());
    fresh.right = Quat::AngleAxis(-maxTurn, Vec3::Up());
    return fresh;
}

}  // namespace engine
