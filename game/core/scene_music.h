// SceneMusic: the music of a scene, placed in the scene. On its first frame it hands its track to
// MusicManager, so that the music switch decides whether it is heard. A track that already plays
// (the next level in another battle scene) carries on instead of starting over. Frame clock.
#pragma once

#include "engine/core/behaviour.h"
#include "game/core/sound_name.h"

namespace inkhold {

class SceneMusic : public engine::Behaviour {
    ENGINE_COMPONENT(SceneMusic)
    SoundName Music;

    void FirstFrame() override;
};

}  // namespace inkhold
