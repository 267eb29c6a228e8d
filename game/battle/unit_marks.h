// What a fighter shows so that it reads in a crowd: a ring on the ground in its side's colour
// while it stands, and over it a bar in the same colour once it has been struck, filled to the
// hit points it has left of those it started with, gone again at full hit points and once it has
// fallen. Drawn by the unit's own ModelRenderer (a unit without one shows nothing); set when the
// unit is made and after every blow it takes, on the frame clock. Only looks: nothing here
// changes what the battle does.
#pragma once

#include "engine/core/math.h"

namespace inkhold {

class BaseUnit;

// The sides' colours, picked to read on the green field and against each other.
inline constexpr engine::Color kPlayerMarkColor{0.2f, 0.55f, 1.0f, 0.9f};
inline constexpr engine::Color kEnemyMarkColor{1.0f, 0.2f, 0.15f, 0.9f};

// Sets the ring (from the unit's side and radius) and the bar (from HP over `startHP`) to the
// unit's state now.
void ShowUnitMarks(BaseUnit& unit, float startHP);

}  // namespace inkhold
