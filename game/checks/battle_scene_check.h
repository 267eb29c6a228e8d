// Checks the pieces of the battle scenes and the battle screen that the game finds by name or
// field when a level is played, so that --validate reports them before a player meets them: the
// castle of every scene the level table or the trial level names (its collider, body,
// HudInitPoint and health bar with the filled child "Image"), the active "LogicRoot" the level is
// placed under, the coin-box bars of scenes that coin-box levels use (CoinBoxHud
// with a bar template that has its "Image"), and the battle screen's unit toggle model with its
// "Image". Each error names the file and the JSON path. Reads the Config of this run.
#pragma once

#include <string>
#include <vector>

namespace inkhold {

std::vector<std::string> CheckBattleScenes();

}  // namespace inkhold
