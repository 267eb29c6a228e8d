// Checks the unit templates the game makes units from, beyond loading them: every template the
// unit table names exists under "Unit/" and carries what its kind needs when it fights (the unit
// component of that kind with its HitPoint, a collider and a body, an animator whose attack state
// calls "OnAnimAttack", "ArrowStart" for archers, "Effect" for dragons), and so does the coin box.
// Each error names the table record and field or the template file and its JSON path. Used by
// --validate; reads the Config of this run (loading it when the table check has not).
#pragma once

#include <string>
#include <vector>

namespace inkhold {

std::vector<std::string> CheckUnitTemplates();

}  // namespace inkhold
