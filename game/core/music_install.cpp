#include "game/core/music_install.h"

#include "game/core/audio_clip_field.h"
#include "game/core/button_sound.h"
#include "game/core/music_manager.h"

namespace inkhold {

void RegisterAudioComponents(engine::ComponentRegistry& registry) {
    registry.Register<ButtonSound>().Field("Sound", &ButtonSound::Sound);
}

void ResetAudioStatics() {
    MusicManager::ResetInstance();
}

}  // namespace inkhold
