// How an agent turns toward its motion in one navigation step: the signed angle in x/z from its
// facing to its motion, limited to the turn it may make in the step, as a rotation about +y.
// Owned by the crowd step, which keeps one across steps (main thread, game time); it keeps the
// rotations of a full turn either way for the few turn rates in use.
// Most agents either face their motion already or turn at their full rate; both cases are told
// apart from the two vectors alone, with a wide margin, and give the very rotation that measuring
// the angle would give. Only agents in between pay for the angle.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace engine {

class FacingTurn {
public:
    // Degrees: an agent this close to facing its motion does not turn, which saves work once it
    // does.
    static constexpr float kTolerance = 1e-3f;

    // `cross` and `along`: the facing crossed with (positive toward +x of +z) and dotted with the
    // motion in x/z. `maxTurn`: degrees the agent may turn in this step, not negative. Gives the
    // rotation to put before the agent's rotation, or nothing when it already faces its motion.
    std::optional<Quat> Toward(float cross, float along, float maxTurn);

private:
    // What a turn rate needs: tangents of the angles beyond which the answer is known without
    // measuring, and the rotations of a full turn either way.
    struct Rate {
        uint32_t maxTurnBits = 0;
        bool fullTurnKnown = false;  // whether `fullTurnTangent` may be used at all
        double fullTurnTangent = 0;
        Quat left;   // +maxTurn about +y
        Quat right;  // -maxTurn about +y
    };
    const Rate& rate(float maxTurn);

    static constexpr int kRates = 4;
    Rate rates_[kRates];
    int rateCount_ = 0;
    int nextReplaced_ = 0;
};

}  // namespace engine
