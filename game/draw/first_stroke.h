// Whether the player has ever placed a soldier by drawing. Until then the battle screen shows the
// drawing hint; the first lift that places one marks it, once and for good. A stored setting of
// its own ("HasPlacedSoldier", 1 once it happened), read and written through the store at once.
#pragma once

namespace inkhold::FirstStroke {

inline constexpr const char* kKey = "HasPlacedSoldier";

bool Done();
// Saves only the first time.
void MarkDone();

}  // namespace inkhold::FirstStroke
