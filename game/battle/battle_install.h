// The battle's component types, its answers to the level flow (the castle set up at each placed
// level, the HUDs cleared with the units) and the statics they share (pools, instances), for
// InstallGame.
#pragma once

#include "engine/scene/component_registry.h"

namespace inkhold {

void RegisterUnitComponents(engine::ComponentRegistry& registry);
// What battle objects hold now for the scene tree overlay and scripted snapshots
// (field_readout.h): a unit's id, side, type, state, hit points, attack and facing, a fighter's
// target by its id, attack timer and animation value, an arrow's damage and archer, a pooled
// effect's kind and time to hide.
void RegisterBattleReadouts();
// Once per process; the listeners outlive resets.
void InstallBattleListeners();
// Back to the start of a run: pools emptied, shared instances forgotten.
void ResetUnitStatics();

}  // namespace inkhold
