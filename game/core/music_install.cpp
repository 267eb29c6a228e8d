/*
 * Binds the audio components to the names their fields carry in templates, and hooks the music
 * manager into the reset.
 */
#include "game/core/music_install.h"

#include "engine/audio/audio_clip_field.h"
#include "game/core/button_sound.h"
#include "game/core/click_sound.h"
#include "game/core/music_manager.h"
#include "game/core/one_shot_sound.h"
#include "game/core/scene_music.h"
#include "game/core/show_sound.h"
#include "game/core/sound_name.h"

namespace inkhold {

void RegisterAudioComponents(engine::ComponentRegistry& registry) {
    registry.Register<ButtonSound>().Field("Sound", &ButtonSound::Sound);
    registry.Register<ClickSound>();
    // No field is bound: MusicManager sets Source in code when it adds the component.
    registry.Register<OneShotSound>();
    registry.Register<SceneMusic>().Field("Music", &SceneMusic::Music);
    registry.Register<ShowSound>().Field("Sound", &ShowSound::Sound);
}

void ResetAudioStatics() {
    // The next MusicManager::Instance() builds a new manager, which reads "ActiveSound" again.
    MusicManager::ResetInstance();
}

}  // namespace inkhold
