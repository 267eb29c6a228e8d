// MusicManager: one looping music track and any number of sound effects, each sound on a scene
// object of its own under "SoundAudios"; "BGMAudios" holds the music source. Both roots survive
// scene changes. The music and sound switches are read once from the stored setting
// "ActiveSound" when the manager is made; after that the settings screen's sound toggle sets them.
// Made on first use, kept for the run; main thread only. A one-shot sound's object is kept for
// its clip's length plus a second of real time (OneShotSound), then waits inactive at the top
// level of the scene (and goes with it) to be played again: once as many sounds of a name have
// played at once in a scene as ever will, a sound makes no object and allocates nothing. Clips are
// looked up once per name.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/ring_queue.h"

namespace inkhold {

class OneShotSound;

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
    // Plays "Audios/<name>" once on an object named `name` under the sound root (an idle one of
    // that name, or a new one); the object is taken back the clip's length plus one second of real
    // time later.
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
    // Takes a one-shot sound's object back: inactive, it waits to be played again. For
    // OneShotSound, once its time is up.
    void ReturnOneShot(OneShotSound& sound);

    engine::AudioSource* BGMAudioSource() const { return mBGMAudioSource.get(); }
    engine::Object* SoundRoot() const { return mSoundRoot.get(); }

private:
    MusicManager();
    // Idle one-shot sound objects of one name, oldest first.
    struct IdleSounds {
        std::string name;
        engine::RingQueue<engine::Ref<OneShotSound>> sounds;
    };

    // "Audios/<name>", loaded on its first use; null (logged by the loader) when it does not load.
    engine::AudioClipPtr soundClip(std::string_view name);
    // Plays `clip` once on an idle or new object under the sound root, kept for the clip's length
    // plus a second.
    void playOnce(std::string_view objectName, engine::AudioClipPtr clip);
    OneShotSound& takeOneShot(std::string_view objectName);
    // The idle sounds of that name, an empty entry when there are none yet.
    IdleSounds& idleSounds(std::string_view objectName);
    engine::AudioSource& makeSoundSource(std::string_view objectName);
    OneShotSound& makeOneShot(std::string_view objectName);
    // Idle objects for `count` more sounds of that name at once.
    void makeSpares(IdleSounds& idle, size_t count);
    // Destroys `param` when it is a scene object that still exists; anything else is ignored.
    static void removeSound(const std::any& param);

    static std::unique_ptr<MusicManager> mInstance;
    engine::Ref<engine::AudioSource> mBGMAudioSource;
    engine::Ref<engine::Object> mSoundRoot;
    float mSoundVolume = 1;
    bool mActiveBgm = true;
    bool mActiveSound = true;
    std::vector<engine::Ref<engine::AudioSource>> mLoopSounds;
    std::vector<IdleSounds> mIdleSounds;
    std::map<std::string, engine::AudioClipPtr, std::less<>> mClips;
};

}  // namespace inkhold
