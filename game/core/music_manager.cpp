#include "game/core/music_manager.h"

#include <algorithm>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/core/coroutine_tool.h"
#include "game/core/dont_destroy.h"
#include "game/core/sound_name.h"

namespace inkhold {
namespace {

// A one-shot sound object outlives its clip by this much real time.
constexpr float kRemoveAfterEnd = 1;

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
std::string clipObjectName(const engine::AudioClip& clip) {
    const std::string& path = clip.Name();
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
    source->SetClip(engine::AudioClips::Load(SoundClipPath(name)));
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
    if (engine::AudioClipPtr clip = engine::AudioClips::Load(SoundClipPath(name))) {
        playOnce(name, std::move(clip));
    }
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

void MusicManager::playOnce(const std::string& objectName, engine::AudioClipPtr clip) {
    const float removeAfter = static_cast<float>(clip->Length()) + kRemoveAfterEnd;
    engine::AudioSource& source = makeSoundSource(objectName, std::move(clip));
    source.Play();
    CoroutineTool::Instance().CallMethodAfterSeconds(
        removeSound, engine::Ref<engine::Object>(&source.Owner()), removeAfter);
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
    engine::AudioClipPtr clip = engine::AudioClips::Load(SoundClipPath(name));
    if (!clip) {
        return;
    }
    engine::AudioSource& source = makeSoundSource(name, std::move(clip));
    source.loop = true;
    source.Play();
    mLoopSounds.emplace_back(&source);
}

engine::AudioSource& MusicManager::makeSoundSource(const std::string& objectName,
                                                   engine::AudioClipPtr clip) {
    engine::Object& sound = engine::World::Get().CreateObject(objectName);
    sound.SetParent(mSoundRoot.get(), false);
    auto* source = sound.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->volume = mSoundVolume;
    source->SetClip(std::move(clip));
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
