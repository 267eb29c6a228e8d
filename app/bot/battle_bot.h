// A player for tests and autoplay: while a level counts down or runs, it picks one of the level's
// unit types and draws strokes across the battlefield through the real pointer path (press, moves
// and release at screen points projected through the main camera), spending the ink as it
// refills. A skill below 1 plays as a weaker player would: shorter strokes, a pause before each,
// and soldiers drawn nearer the castle. Deterministic for a seed and a skill. Call Update() once
// before every frame.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/math.h"

namespace inkhold {

struct BattleBotSettings {
    uint64_t seed = 1;
    // Strokes start once this share of the ink maximum is available (the first stroke of a level
    // spends whatever there is).
    float spendThreshold = 0.5f;
    // World units the finger moves between two frames.
    float fingerStep = 0.6f;
    // 1 plays as well as the bot can; 0 as a player who barely has the idea. Outside 0..1 is
    // brought into it.
    float skill = 1.0f;
};

class BattleBot {
public:
    explicit BattleBot(BattleBotSettings settings = {});

    // Queues this frame's pointer events. Does nothing outside the countdown and the battle.
    void Update();
    int StrokesDrawn() const { return strokes_; }

private:
    void planStroke();
    bool project(engine::Vec3 world, engine::Vec2& screen) const;

    BattleBotSettings settings_;
    std::mt19937_64 random_;
    std::vector<engine::Vec2> pending_;  // screen points still to visit, the press first
    bool pressed_ = false;
    bool spentOpening_ = false;
    int strokes_ = 0;
    int idleFrames_ = 0;  // frames the bot has waited since its last stroke
};

}  // namespace inkhold
