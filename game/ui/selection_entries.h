// The unit types a level offers, from its "UnitTypeSelection" text ("0,1,3"; empty entries are
// skipped), as the texts of the entries in order.
#pragma once

#include <string>
#include <vector>

#include "game/core/config.h"

namespace inkhold {

std::vector<std::string> SelectionEntries(const JsonRecord& level);

}  // namespace inkhold
