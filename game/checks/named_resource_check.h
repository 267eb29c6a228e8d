// Checks what the game asks for by name rather than through a table or a field: the scenes it
// loads itself ("Main", and the trial level's scene), the UI root and every screen it opens (each
// template with its screen component on the root, which the screen manager opens it through), the
// trial level's template, the arrow and the hit and death effects. A missing one would only show
// when a player reaches it. Each error names the resource and what needs it. Used by --validate.
#pragma once

#include <string>
#include <vector>

namespace inkhold {

std::vector<std::string> CheckNamedResources();

}  // namespace inkhold
