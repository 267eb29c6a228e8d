#include "game/core/music_manager.h"

#include <algorithm>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/core/dont_destroy.h"
#include "game/core/one_shot_sound.h"
#include "game/core/sound_name.h"

namespace inkhold {
namespace {

// A one-shot sound object outlives its clip by this much real time.
constexpr float kRemoveAfterEnd = 1;
// Up to this many of one sound at once, an object is made only when a sound needs it.
constexpr size_t kMakeOneByOneUpTo = 32;

engine::Object& makePersistentRoot(const char* name) {
    engine::Object& root = engine::World::Get().CreateObject(name);
    root.AddComponent<DontDestroy>();
    // DontDestroy marks the object on its first frame only: a scene load at the end of the frame
    // in which the manager is first used would take the roots, and every sound, away for the rest
    // of the run. So they are marked here as well.
    root.SetPersistent();
    return root;
}

// The clip's file name without its folder: "Audios/click" is "click".
std::string_view clipObjectName(const engine::AudioClip& clip) {
    const std::string_view path = clip.Name();
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::unique_ptr<MusicManager> MusicManager::mInstance;

MusicManager& MusicManager::Instance() {
    if (!mInstance) {
        mInstance.reset(new MusicManager());
    }
    return *mInstance;
}

void MusicManager::ResetInstance() {
    mInstance.reset();
}

MusicManager::MusicManager() {
    engine::Object& bgm = makePersistentRoot("BGMAudios");
    auto* source = bgm.AddComponent<engine::AudioSource>();
    source->loop = true;
    // The switches decide when music plays, not the object becoming active.
    source->playOnAwake = false;
    mBGMAudioSource = source;
    mSoundRoot = &makePersistentRoot("SoundAudios");
    mActiveBgm = mActiveSound = engine::Prefs::GetInt("ActiveSound", 1) == 1;
}

void MusicManager::SetBGMVolume(float volume) {
    if (engine::AudioSource* source = mBGMAudioSource.get()) {
        source->volume = volume;
    }
}

void MusicManager::SetSoundVolume(float volume) {
    mSoundVolume = volume;
}

void MusicManager::PlayBGM(const std::string& name) {
    engine::AudioSource* source = mBGMAudioSource.get();
    if (source == nullptr) {
        engine::Log::Error("MusicManager.PlayBGM(\"" + name + "\"): \"BGMAudios\" is gone");
        return;
    }
    // The track before stops even when the new one does not load.
    source->Stop();
    source->SetClip(soundClip(name));
    if (mActiveBgm && source->Clip()) {
        source->Play();
    }
}

void MusicManager::StopBGM() {
    if (engine::AudioSource* source = mBGMAudioSource.get()) {
        source->Stop();
    }
}

void MusicManager::PlaySound(const std::string& name) {
    if (!mActiveSound) {
        return;
    }
    engine::Log::Info(name);
    // A clip that does not load is logged by the loader; nothing is made for it.
    if (engine::AudioClipPtr clip = soundClip(name)) {
        playOnce(name, std::move(clip));
    }
}

engine::AudioClipPtr MusicManager::soundClip(std::string_view name) {
    if (auto known = mClips.find(name); known != mClips.end()) {
        return known->second;
    }
    engine::AudioClipPtr clip = engine::AudioClips::Load(SoundClipPath(name));
    // A clip that failed is asked for again, and logged again, on its next use.
    if (clip) {
        mClips.emplace(std::string(name), clip);
    }
    return clip;
}

void MusicManager::PlayButtonSound(const engine::AudioClipPtr& ac) {
    if (!mActiveSound) {
        return;
    }
    if (!ac) {
        engine::Log::Error("MusicManager.PlayButtonSound: no clip given");
        return;
    }
    playOnce(clipObjectName(*ac), ac);
}

void MusicManager::playOnce(std::string_view objectName, engine::AudioClipPtr clip) {
    const float keepFor = static_cast<float>(clip->Length()) + kRemoveAfterEnd;
    OneShotSound& sound = takeOneShot(objectName);
    engine::AudioSource& source = *sound.Source;
    source.volume = mSoundVolume;
    source.SetClip(std::move(clip));
    source.Play();
    sound.Keep(keepFor);
}

MusicManager::IdleSounds& MusicManager::idleSounds(std::string_view objectName) {
    auto idle =
        std::find_if(mIdleSounds.begin(), mIdleSounds.end(),
                     [objectName](const IdleSounds& idle) { return idle.name == objectName; });
    if (idle == mIdleSounds.end()) {
        idle = mIdleSounds.insert(mIdleSounds.end(), IdleSounds{std::string(objectName), {}});
    }
    return *idle;
}

OneShotSound& MusicManager::takeOneShot(std::string_view objectName) {
    IdleSounds& idle = idleSounds(objectName);
    while (!idle.sounds.empty()) {
        OneShotSound* sound = idle.sounds.front().get();
        idle.sounds.pop_front();
        // An idle object that something else destroyed is passed over.
        if (sound != nullptr && sound->Source) {
            // Last among the sounds, as a new object would be: the root's children stay in the
            // order their sounds started.
            sound->Owner().SetParent(mSoundRoot.get(), engine::Placement::KeepLocal);
            sound->Owner().SetActive(true);
            return *sound;
        }
    }
    OneShotSound& sound = makeOneShot(objectName);
    // Many of one sound at once (a battle's hits): once more than a few play, each time they run
    // out half as many again are made idle, so that the objects are made in a few steps instead
    // of one whenever the crowd of sounds reaches a new peak.
    const auto& playing = mSoundRoot->GetTransform().Children();
    const auto playingOfName = static_cast<size_t>(
        std::count_if(playing.begin(), playing.end(),
                      [objectName](const engine::Object* s) { return s->Name() == objectName; }));
    if (playingOfName > kMakeOneByOneUpTo) {
        makeSpares(idle, playingOfName / 2);
    }
    return sound;
}

void MusicManager::makeSpares(IdleSounds& idle, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        engine::Object& spare = engine::World::Get().CreateObject(idle.name);
        spare.SetActive(false);
        auto* source = spare.AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        auto* oneShot = spare.AddComponent<OneShotSound>();
        oneShot->Source = source;
        idle.sounds.push_back(oneShot);
    }
}

OneShotSound& MusicManager::makeOneShot(std::string_view objectName) {
    engine::AudioSource& source = makeSoundSource(objectName);
    auto* sound = source.Owner().AddComponent<OneShotSound>();
    sound->Source = &source;
    return *sound;
}

void MusicManager::ReturnOneShot(OneShotSound& sound) {
    engine::Object& object = sound.Owner();
    if (!object.ActiveSelf()) {
        return;
    }
    object.SetActive(false);
    // Idle, it waits at the top level of the scene and goes with it, as pooled effects do: a
    // battle's crowd of sounds is not carried to the main screen and on.
    object.SetParent(nullptr, engine::Placement::KeepLocal);
    idleSounds(object.Name()).sounds.push_back(&sound);
}

void MusicManager::PlaySoundLoop(const std::string& name) {
    if (!mActiveSound) {
        return;
    }
    bool alreadyPlays = std::any_of(mLoopSounds.begin(), mLoopSounds.end(),
                                    [&name](const engine::Ref<engine::AudioSource>& loop) {
                                        return loop.alive() && loop->Owner().Name() == name;
                                    });
    if (alreadyPlays) {
        return;
    }
    engine::AudioClipPtr clip = soundClip(name);
    if (!clip) {
        return;
    }
    engine::AudioSource& source = makeSoundSource(name);
    source.SetClip(std::move(clip));
    source.loop = true;
    source.Play();
    mLoopSounds.emplace_back(&source);
}

engine::AudioSource& MusicManager::makeSoundSource(std::string_view objectName) {
    engine::Object& sound = engine::World::Get().CreateObject(std::string(objectName));
    sound.SetParent(mSoundRoot.get(), engine::Placement::KeepLocal);
    auto* source = sound.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->volume = mSoundVolume;
    return *source;
}

void MusicManager::StopLoopSounds() {
    for (const engine::Ref<engine::AudioSource>& loop : mLoopSounds) {
        if (engine::AudioSource* source = loop.get()) {
            // Silent at once: the object itself only leaves at the end of the frame.
            source->Stop();
            removeSound(engine::Ref<engine::Object>(&source->Owner()));
        }
    }
    mLoopSounds.clear();
}

void MusicManager::ActiveBGM(bool active) {
    mActiveBgm = active;
    engine::AudioSource* source = mBGMAudioSource.get();
    if (source == nullptr) {
        return;
    }
    if (active && source->Clip()) {
        source->Play();
    } else if (!active && source->IsPlaying()) {
        source->Stop();
    }
}

void MusicManager::ActiveSound(bool active) {
    mActiveSound = active;
}

void MusicManager::removeSound(const std::any& param) {
    const auto* sound = std::any_cast<engine::Ref<engine::Object>>(&param);
    if (sound != nullptr && sound->alive()) {
        (*sound)->Destroy();
    }
}

}  // namespace inkhold
