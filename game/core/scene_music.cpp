/*
 * Compares the playing clip's path with this scene's track before calling PlayBGM, which stops the
 * source first and would restart the same track.
 */
#include "game/core/scene_music.h"

#include "engine/audio/audio_source.h"
#include "game/core/music_manager.h"

namespace inkhold {

void SceneMusic::FirstFrame() {
    MusicManager& music = MusicManager::Instance();
    const engine::AudioSource* playing = music.BGMAudioSource();
    if (playing != nullptr && playing->IsPlaying() && playing->clip == SoundClipPath(Music.name)) {
        return;
    }
    music.PlayBGM(Music.name);
}

}  // namespace inkhold
