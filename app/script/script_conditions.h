// The conditions a waitUntil step waits for, checked against the running game: level state,
// screens, unit counts, UI texts, log lines, clocks and single units. Read-only; main thread,
// between frames.
#pragma once

#include <string>

#include "app/script/script.h"
#include "engine/core/log.h"
#include "game/battle/base_unit.h"

namespace app {

// Whether `condition` holds now; `log` holds the lines written since the wait last checked.
bool ConditionHolds(const Condition& condition, const engine::LogCapture& log);
// What the condition waits for and what there is now, for the message of a wait that timed out.
std::string DescribeCondition(const Condition& condition);
// The registered unit (of either side) with this id, or null.
inkhold::BaseUnit* RegisteredUnit(int id);

}  // namespace app
