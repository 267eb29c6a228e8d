/*
 * Appends to a snapshot what can be read from the scene tree, the pools, the scheduler and the
 * scene loader. AddWorldSections collects the arrows and effects once, inactive ones included, and
 * hands the same two lists to the pool counts and to the detailed lists. Both sides apply the same
 * active-in-hierarchy test, so the live arrow count equals the length of the arrow list, and the
 * live hit and die effects together equal the effect list. The other sections query their own
 * sources.
 */
#include "app/script/world_sections.h"

#include <vector>

#include "app/script/enum_text.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/routine/calls_by_name.h"
#include "engine/routine/routine.h"
#include "engine/scene/scenes.h"
#include "game/battle/archer.h"
#include "game/battle/arrow.h"
#include "game/core/ads_manager.h"
#include "game/core/effect_pool.h"
#include "game/draw/draw.h"

namespace app {
namespace {

// The music source's top-level object (MusicManager).
constexpr std::string_view kMusicRoot = "BGMAudios";

// Every component of type T in the world, inactive objects' too, in scene order.
template <typename T>
std::vector<T*> everywhere() {
    // The pointers are borrowed from the world, so the list is good only until one of those
    // objects is destroyed. Callers that want what is on show must filter by ActiveInHierarchy
    // themselves.
    std::vector<T*> out;
    for (const engine::Object* root : engine::World::Get().Roots()) {
        for (T* found : root->GetComponentsInChildren<T>(engine::Inactive::Include)) {
            out.push_back(found);
        }
    }
    return out;
}

JsonOut pool(size_t live, size_t free) {
    return JsonOut::Object()
        .Add("live", JsonOut::Int(static_cast<int64_t>(live)))
        .Add("free", JsonOut::Int(static_cast<int64_t>(free)));
}

JsonOut sceneLoad() {
    // An empty name means that no load is waiting and is written as null; held is written either
    // way.
    const std::string pending = engine::Scenes::PendingLoadName();
    return JsonOut::Object()
        .Add("pending", pending.empty() ? JsonOut::Null() : JsonOut::Text(pending))
        .Add("held", JsonOut::Bool(engine::Scenes::LoadsHeld()));
}

JsonOut pools(const std::vector<inkhold::Arrow*>& arrows,
              const std::vector<inkhold::AutoHideEffect*>& effects) {
    JsonOut out = JsonOut::Object();
    const std::vector<inkhold::Draw*> draws = everywhere<inkhold::Draw>();
    // Null means that there is no Draw in the world, which differs from a Draw with zero pieces.
    // If there are several, the first in scene order is counted.
    out.Add("linePieces", draws.empty()
                              ? JsonOut::Null()
                              : pool(draws.front()->LineCount(), draws.front()->PooledLineCount()));
    size_t flying = 0;
    for (const inkhold::Arrow* arrow : arrows) {
        flying += arrow->Owner().ActiveInHierarchy() ? 1 : 0;
    }
    out.Add("arrows", pool(flying, inkhold::Arrow::IdleCount()));
    // Slot 0 counts the Hit effects, slot 1 those of any other type.
    size_t shown[2] = {0, 0};
    for (const inkhold::AutoHideEffect* effect : effects) {
        if (effect->Owner().ActiveInHierarchy()) {
            ++shown[effect->Type == inkhold::EffectType::Hit ? 0 : 1];
        }
    }
    const inkhold::EffectPool& effectPool = inkhold::EffectPool::Instance();
    out.Add("hitEffects", pool(shown[0], effectPool.HitQueueSize()));
    out.Add("dieEffects", pool(shown[1], effectPool.DieQueueSize()));
    return out;
}

JsonOut flyingArrows(const std::vector<inkhold::Arrow*>& arrows) {
    JsonOut out = JsonOut::Array();
    for (const inkhold::Arrow* arrow : arrows) {
        if (!arrow->Owner().ActiveInHierarchy()) {
            continue;
        }
        // The arrow is listed even when its reference yields no archer; its archer field is then
        // null.
        const inkhold::Archer* archer = arrow->From.get();
        out.Add(JsonOut::Object()
                    .Add("position", JsonOut::Fixed(arrow->GetTransform().Position()))
                    .Add("archer", archer ? JsonOut::Int(archer->ID) : JsonOut::Null())
                    .Add("damage", JsonOut::Fixed(arrow->Damage)));
    }
    return out;
}

JsonOut shownEffects(const std::vector<inkhold::AutoHideEffect*>& effects) {
    JsonOut out = JsonOut::Array();
    for (const inkhold::AutoHideEffect* effect : effects) {
        if (effect->Owner().ActiveInHierarchy()) {
            out.Add(JsonOut::Object()
                        .Add("type", JsonOut::Text(EnumText(effect->Type)))
                        .Add("position", JsonOut::Fixed(effect->GetTransform().Position())));
        }
    }
    return out;
}

JsonOut delayedCalls() {
    JsonOut out = JsonOut::Array();
    for (const engine::DelayedCalls::PendingCall& call : engine::DelayedCalls::Pending()) {
        // A call whose target is gone is still listed, with null for object and component, because
        // its method and due time can be read without the target.
        out.Add(
            JsonOut::Object()
                .Add("object", call.targetAlive ? JsonOut::Text(call.objectName) : JsonOut::Null())
                .Add("component",
                     call.targetAlive ? JsonOut::Text(call.componentType) : JsonOut::Null())
                .Add("method", JsonOut::Text(call.method))
                .Add("due", JsonOut::Fixed(call.dueTime)));
    }
    return out;
}

JsonOut routines() {
    using Wait = engine::Routine::WaitKind;
    JsonOut out = JsonOut::Array();
    for (const engine::Routines::RunningRoutine& routine : engine::Routines::RunningList()) {
        JsonOut entry = JsonOut::Object();
        // An empty host type marks a routine without a host; host and object are then both null,
        // whatever objectName holds.
        const bool hosted = !routine.hostType.empty();
        entry.Add("host", hosted ? JsonOut::Text(routine.hostType) : JsonOut::Null())
            .Add("object", hosted ? JsonOut::Text(routine.objectName) : JsonOut::Null());
        switch (routine.waitKind) {
            case Wait::NextFrame:
                entry.Add("waitsFor", JsonOut::Text("nextFrame"));
                break;
            // Both timed waits write due, but on different clocks, so a due of 12.5 can be
            // compared only with the clock that waitsFor names. The other kinds have no due field.
            case Wait::GameTime:
            case Wait::RealTime:
                entry
                    .Add("waitsFor", JsonOut::Text(routine.waitKind == Wait::GameTime ? "gameTime"
                                                                                      : "realTime"))
                    .Add("due", JsonOut::Fixed(routine.waitUntil));
                break;
            case Wait::Operation:
                entry.Add("waitsFor", JsonOut::Text("load"))
                    .Add("load", JsonOut::Text(routine.operationWhat));
                break;
        }
        out.Add(std::move(entry));
    }
    return out;
}

// Climbs to the topmost parent and compares that name alone, so an object called kMusicRoot deeper
// in the tree does not count. An object without a parent is its own top.
bool underMusicRoot(const engine::Object& object) {
    const engine::Object* top = &object;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    return top->Name() == kMusicRoot;
}

// Music is reported even while its object is inactive, whereas other sources are listed only when
// active, playing or not. Each source under the music root overwrites the entry before it, so the
// last in scene order is written; with none, music stays null.
JsonOut audio() {
    JsonOut music = JsonOut::Null();
    JsonOut sounds = JsonOut::Array();
    for (const engine::AudioSource* source : everywhere<engine::AudioSource>()) {
        const engine::Object& object = source->Owner();
        if (underMusicRoot(object)) {
            music = JsonOut::Object()
                        .Add("clip", JsonOut::Text(source->clip))
                        .Add("playing", JsonOut::Bool(source->IsPlaying()));
        } else if (object.ActiveInHierarchy()) {
            sounds.Add(JsonOut::Object()
                           .Add("object", JsonOut::Text(object.Name()))
                           .Add("clip", JsonOut::Text(source->clip))
                           .Add("playing", JsonOut::Bool(source->IsPlaying()))
                           .Add("loop", JsonOut::Bool(source->loop)));
        }
    }
    return JsonOut::Object().Add("music", std::move(music)).Add("sounds", std::move(sounds));
}

}  // namespace

void AddWorldSections(JsonOut& snapshot) {
    const std::vector<inkhold::Arrow*> arrows = everywhere<inkhold::Arrow>();
    const std::vector<inkhold::AutoHideEffect*> effects = everywhere<inkhold::AutoHideEffect>();
    // May be null; the counter is then written as null, so the key is present either way.
    const inkhold::AdsManager* ads = inkhold::AdsManager::Instance.get();
    snapshot.Add("sceneLoad", sceneLoad())
        .Add("pools", pools(arrows, effects))
        .Add("arrows", flyingArrows(arrows))
        .Add("effects", shownEffects(effects))
        .Add("delayedCalls", delayedCalls())
        .Add("routines", routines())
        .Add("audio", audio())
        .Add("interstitialCount", ads ? JsonOut::Int(ads->InterstitialCount()) : JsonOut::Null());
}

}  // namespace app
