// Posing a primitive model from its animation state: legs step and arms swing while moving, the
// weapon (or wings, or tail) swings on attack, the model falls over on death, and idles breathe.
// The clip name of the animator's state picks the motion ("Idle", "Move", "Attack", "Death"; an
// unknown clip or no animator stands still). Pure functions on plain data, used by the GL renderer
// and by tests; times are the animator's (game time).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/model_part.h"

namespace engine {

struct PoseInput {
    std::string_view clip;     // "" when there is no animator or no state
    float stateTime = 0;       // seconds since the state began (keeps growing across loops)
    float normalizedTime = 0;  // 0..1 through the clip
};

// The model-space frame of every part (as PartToModel gives, moved by the pose), and with the
// part's size applied, so that a unit primitive drawn with it lands where the part is: one matrix
// per part, in the parts' order, written into `out` (resized to fit).
void PoseModel(const std::vector<ModelPart>& parts, const PoseInput& pose, std::vector<Mat4>& out);

}  // namespace engine
