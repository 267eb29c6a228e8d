// MusicManager: one looping music track and any number of sound effects, each sound on a scene
// object of its own under "SoundAudios"; "BGMAudios" holds the music source. Both roots survive
// scene changes. The music and sound switches are read once from the stored setting
// "ActiveSound" when the manager is made; after that the settings screen's sound toggle sets them.
// Made on first use, kept for the run; main thread only. One-shot sounds are removed on real time
// (the scheduler's delayed calls).
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace inkhold {

class MusicManager {
public:
    static MusicManager& Instance();
    static void ResetInstance();

    void SetBGMVolume(float volume);
    // The volume of the sounds started from now on (0..1, 1 at first).
    void SetSoundVolume(float volume);
    // Makes "Audios/<name>" the music (replacing the track before) and plays it if music is on.
    void PlayBGM(const std::string& name);
    void StopBGM();
    // Plays "Audios/<name>" once on a new object under the sound root; the object is removed the
    // clip's length plus one second of real time later.
    void PlaySound(const std::string& name);
    // Plays "Audios/<name>" in a loop until StopLoopSounds; a loop of that name that already
    // plays is not started twice.
    void PlaySoundLoop(const std::string& name);
    // Plays the clip once, like PlaySound, on an object named after the clip.
    void PlayButtonSound(const engine::AudioClipPtr& ac);
    void StopLoopSounds();
    // Switching music on starts the music source when it has a clip; off stops it.
    void ActiveBGM(bool active);
    // Sounds that already play are not affected.
    void ActiveSound(bool active);

    engine::AudioSource* BGMAudioSource() const { return mBGMAudioSource.get(); }
    engine::Object* SoundRoot() const { return mSoundRoot.get(); }

private:
    MusicManager();
    // Plays `clip` once on a new object under the sound root and schedules its removal.
    void playOnce(const std::string& objectName, engine::AudioClipPtr clip);
    engine::AudioSource& makeSoundSource(const std::string& objectName, engine::AudioClipPtr clip);
    // Destroys `param` when it is a scene object that still exists; anything else is ignored.
    static void removeSound(const std::any& param);

    static std::unique_ptr<MusicManager> mInstance;
    engine::Ref<engine::AudioSource> mBGMAudioSource;
    engine::Ref<engine::Object> mSoundRoot;
    float mSoundVolume = 1;
    bool mActiveBgm = true;
    bool mActiveSound = true;
    std::vector<engine::Ref<engine::AudioSource>> mLoopSounds;
};

}  // namespace inkhold
