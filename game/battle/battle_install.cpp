#include "game/battle/battle_install.h"

namespace inkhold {

void RegisterUnitComponents(engine::ComponentRegistry&) {}

void ResetUnitStatics() {}

}  // namespace inkhold
