/*
 * Looks a unit type up in its name list; a value outside it, negative included, gives an empty
 * string.
 */
#include "game/battle/unit_types.h"

namespace inkhold {

std::string UnitTypeName(UnitType type) {
    const auto& names = engine::EnumNames<UnitType>::names;
    auto index = static_cast<size_t>(type);
    return index < std::size(names) ? std::string(names[index]) : std::string();
}

}  // namespace inkhold
