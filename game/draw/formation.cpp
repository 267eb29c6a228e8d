#include "game/draw/formation.h"

#include <cmath>

namespace inkhold {
namespace {
// In spacings: far above the rounding of summed float lengths, far below any length a finger
// draws on purpose.
constexpr float kWholeTolerance = 1e-4f;
}  // namespace

std::vector<engine::Vec3> FormationPoints(const std::vector<engine::Vec3>& points, float spacing) {
    std::vector<engine::Vec3> places;
    if (spacing <= 0) {
        return places;
    }
    float carry = 0;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        engine::Vec3 dir = engine::Normalize(points[k + 1] - points[k]);
        float length = engine::Distance(points[k], points[k + 1]) + carry;
        int n = static_cast<int>(std::floor(length / spacing + kWholeTolerance));
        for (int i = 0; i < n; ++i) {
            places.push_back(points[k] + dir * (spacing - carry + spacing * i));
        }
        carry = length - spacing * n;
    }
    return places;
}

}  // namespace inkhold
