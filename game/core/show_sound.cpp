/*
 * Starts one playback per Enabled call and keeps no handle to it.
 */
#include "game/core/show_sound.h"

#include "game/core/music_manager.h"

namespace inkhold {

void ShowSound::Enabled() {
    MusicManager::Instance().PlaySound(Sound.name);
}

}  // namespace inkhold
