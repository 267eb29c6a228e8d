/*
 * Keeps a one-way flag in the preferences, where an absent key reads as 0, not done.
 */
#include "game/draw/first_stroke.h"

#include "engine/prefs/prefs.h"

namespace inkhold::FirstStroke {

bool Done() {
    return engine::Prefs::GetInt(kKey, 0) != 0;
}

void MarkDone() {
    if (!Done()) {
        engine::Prefs::SetInt(kKey, 1);
    }
}

}  // namespace inkhold::FirstStroke
