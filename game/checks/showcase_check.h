// Checks the main scene's showcase: every group a MainSceneRandomUnits may pick is a template that
// exists, and every marker in a group shows a unit type that has a template (a fighter or a coin
// box; the castle has none). Scenes are read from Scenes/; each error names the scene or group
// file and the JSON path. Used by --validate.
#pragma once

#include <string>
#include <vector>

namespace inkhold {

std::vector<std::string> CheckShowcases();

}  // namespace inkhold
