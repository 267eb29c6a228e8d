/*
 * Looks up the sound component on the same object at each click and passes its clip to the shared
 * music manager, keeping nothing between clicks.
 */
#include "game/core/click_sound.h"

#include "engine/core/error.h"
#include "engine/core/object.h"
#include "game/core/button_sound.h"
#include "game/core/music_manager.h"

namespace inkhold {

void ClickSound::PointerClick(const engine::PointerEvent&) {
    const ButtonSound* sound = Owner().GetComponent<ButtonSound>();
    if (sound == nullptr) {
        throw engine::EngineError("ClickSound on \"" + Owner().Name() +
                                  "\" has no ButtonSound beside it");
    }
    MusicManager::Instance().PlayButtonSound(sound->Sound);
}

}  // namespace inkhold
