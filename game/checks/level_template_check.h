// Checks the preset points of the level templates, which place the enemies and coin boxes when a
// level starts: each names a unit type that has a template (a fighter or a coin box; the castle
// has none), and every level that plays a template with preset points has the "EnemyLevel" they
// place their units at. The trial level's template is played at any level, so its preset points
// need "EnemyLevel" on every record. Each error names the template and the JSON path of the
// point, or the table record. Reads the Config of this run; used by --validate.
#pragma once

#include <string>
#include <vector>

namespace inkhold {

std::vector<std::string> CheckLevelTemplates();

}  // namespace inkhold
